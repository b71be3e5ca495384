#pragma once
// Tells the card table what the game window, the window manager and the services give it.
// Until the game window, the celebration and the analytics are built, the least of each:
// floating scores hang in the game window, the wand effect is a pause of its length, the
// interstitial is skipped, a won deal returns home and analytics calls go to the debug log.
namespace GameScreens {

void InstallCardTableServices();

}  // namespace GameScreens
