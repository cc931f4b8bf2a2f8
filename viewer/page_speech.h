// A page read aloud when it arrives, as the screen shows it; on a drill's result page the
// result comes first, as figures and mistakes, in place of the two lines of the block.
#pragma once

// Says the page of (section, page) that the screen shows, over what was being said; typed
// is what the drill before it gave, for a result page. The menu is read whole, a section
// page without its footer, which is the same on every page.
void say_page(int section, int page, const char* typed);
