// The game's own flags of the `zolvara` program, headless and desktop alike, registered with the
// engine's drivers (engine/backend/DriverFlags.h), which read them with their own:
//   --seed N                the launch seed of the game's one random sequence (GameRandom)
//   --services URL          every web service at one local emulator (http, with a port)
//   --services-events URL   the emulator's https event server (default: localhost at the next port)
//   --services-ca FILE      the authority the emulator's certificates come from
//   --settings-from FILE    the settings store filled from a saved state (SavedState) before launch
//   --stage N [--hard]      start straight in the battle of stage N (of the hard mode)
// Registering them also registers the `load-settings FILE` script step of the saved states.
// The drivers hand each value over while the command line is read; the flags take effect in
// `applyBeforeLaunch`, once the data directory is in place (the services' build settings and
// the settings store live there); the seed is kept for the launch at once; a stage is entered in
// `applyAfterLaunch`, once the first screen stands. Leans on Ovantis::pointServicesAt,
// GameRandom, the screen registry, Global and PlayerInfo.
#pragma once

#include <string>

class ProgramFlags {
public:
    ProgramFlags() = delete;

    // Registers the flags; once, before the command line is read.
    static void registerAll();
    // Acts on the flags given. False with an error text when one can't be used.
    static bool applyBeforeLaunch(std::string& error);
    // Enters the battle asked for with --stage (nothing without). False with an error text when
    // that stage can't be played.
    static bool applyAfterLaunch(std::string& error);
    // The emulator's address given with --services ("" without).
    static const std::string& servicesUrl();
};
