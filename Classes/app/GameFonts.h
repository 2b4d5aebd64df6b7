// The game's two font files and what stands in for them: "bradybun.ttf" (every ordinary label,
// and labels of widget files that name no font) and "RadioLand.ttf" (counters). The resources
// ship both; a resource set without them (tests, a stripped build) gets bold system faces that
// also cover Thai. Launch installs them before the first label is made. Leans on
// engine::FontTable, engine::WidgetReader and Global's font names.
#pragma once

class GameFonts {
public:
    GameFonts() = delete;
    static void install();
};
