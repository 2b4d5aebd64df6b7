// The game's font names and their system stand-ins.
#include "app/GameFonts.h"

#include "app/Global.h"
#include "engine/render/FontTable.h"
#include "engine/ui/Widget.h"

void GameFonts::install() {
    auto* fonts = engine::FontTable::getInstance();
    // The rounded title font is bold; its stand-in is bold too, Thai included.
    fonts->aliasToSystemFont(Global::kLabelFont, "sans-serif-bold");
    // The counters' digital font: fixed-width digits keep numbers from jittering as they change.
    fonts->aliasToSystemFont(Global::kDigitFont, "monospace-bold");
    engine::WidgetReader::setDefaultFont(Global::kLabelFont);
}
