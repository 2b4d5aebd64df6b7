// OVCSHelper: the price list request and its answer.
#include "online/OVCSHelper.h"

#include "app/Notifications.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/net/HttpResponse.h"
#include "online/JsonAnswer.h"
#include "online/ServiceCall.h"
#include "online/Services.h"
#include "online/Utils.h"

namespace {
OVCSHelper* shared = nullptr;
}  // namespace

ShopItem* ShopItem::create(int price, const std::string& itemId) {
    auto* item = new ShopItem();
    item->price_ = price;
    item->itemId_ = itemId;
    item->autorelease();
    return item;
}

OVCSHelper* OVCSHelper::sharedHelper() {
    if (!shared) shared = new OVCSHelper();
    return shared;
}

void OVCSHelper::purgeSharedHelper() {
    if (shared) shared->release();
    shared = nullptr;
}

void OVCSHelper::setItems(engine::Array* items) { items_ = items; }

void OVCSHelper::getShopItems() {
    Ovantis::sendServiceRequest(Ovantis::Endpoints::price() + "/price/getItemData.php", engine::HttpRequest::Type::POST,
                                "gamecode=morvax&zeroprice=1", Ovantis::FormHeader::kNone, this,
                                &OVCSHelper::onShopItems);
}

void OVCSHelper::onShopItems(engine::HttpClient*, engine::HttpResponse* response) {
    if (!response->isSucceed()) {
        engine::log("OVCSHelper: price list request failed (%ld)", response->getResponseCode());
        Ovantis::postResponse(Notifications::kShopItems, Ovantis::OVCSResponse::kRefused);
        return;
    }
    Ovantis::JsonAnswer answer;
    answer.parse(Ovantis::answerText(response));
    engine::Array* items = engine::Array::create();
    const auto& list = Ovantis::JsonAnswer::array(answer.root(), "items");
    for (const auto& entry : list.GetArray()) {
        std::string itemId = Ovantis::JsonAnswer::string(entry, "itemid");
        int price = Ovantis::JsonAnswer::intFromText(entry, "price") / 10;
        items->addObject(ShopItem::create(price, itemId));
    }
    setItems(items);
    Ovantis::postResponse(Notifications::kShopItems, Ovantis::OVCSResponse::kSuccess, items);
}
