// OVCSHelper: the price list request and its answer.
#include "online/OVCSHelper.h"

#include "app/SharedInstance.h"
#include "app/Notifications.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/net/HttpResponse.h"
#include "online/JsonAnswer.h"
#include "online/ServiceCall.h"
#include "online/Services.h"
#include "online/Utils.h"


// Turns the price server's JSON answer into an array of ShopItem and reports the outcome as a
// notification. getShopItems sends the request with onShopItems as its callback; onShopItems
// checks the answer, builds a fresh array and swaps it in through setItems. Both the failed and
// the good path end in a post of Notifications::kShopItems, so a caller learns the result by
// observing that name, not from a return value.
ShopItem* ShopItem::create(int price, const std::string& itemId) {
    auto* item = new ShopItem();
    item->price_ = price;
    item->itemId_ = itemId;
    item->autorelease();
    return item;
}

OVCSHelper* OVCSHelper::sharedHelper() {
    return SharedInstance<OVCSHelper>::get([] { return new OVCSHelper(); });
}

void OVCSHelper::purgeSharedHelper() { SharedInstance<OVCSHelper>::purge(); }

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
    const bool parsed = answer.parse(Ovantis::answerText(response), "OVCSHelper ");
    const auto& root = answer.root();
    // An answer that is not the price list (a captive portal's page, a broken body) is a failed
    // request: the stock then has no server offers, and the list held stays as it was.
    if (!parsed || !root.IsObject() || !root.HasMember("items") || !root["items"].IsArray()) {
        engine::log("OVCSHelper: the price list answer has no \"items\" list");
        Ovantis::postResponse(Notifications::kShopItems, Ovantis::OVCSResponse::kRefused);
        return;
    }
    engine::Array* items = engine::Array::create();
    for (const auto& entry : root["items"].GetArray()) {
        int tenths = 0;
        if (!entry.IsObject() || !Ovantis::JsonAnswer::readIntFromText(entry, "price", tenths)) {
            engine::log("OVCSHelper: a price list entry without a readable price; skipped");
            continue;
        }
        // Integer division drops the remainder: "price" 1205 gives tenths 1205 and a price of 120,
        // and anything from 0 to 9 gives 0.
        items->addObject(ShopItem::create(tenths / 10, Ovantis::JsonAnswer::string(entry, "itemid")));
    }
    // The new list is stored before the post, so an observer that calls getItems() instead of
    // reading the response's data already sees it.
    setItems(items);
    Ovantis::postResponse(Notifications::kShopItems, Ovantis::OVCSResponse::kSuccess, items);
}
