// One non-modal notice over the main window that says what the link is doing (it lost the
// drive and looks for it). Showing it again replaces its text; it never stacks.
#pragma once

#include <string>

void ShowLinkNotice(const char* title, const char* text);
void CloseLinkNotice();
// The text of the notice on screen; empty when none is shown.
std::string LinkNoticeText();
// How many times a notice was raised since start (a replaced text does not count).
int LinkNoticeRaised();
