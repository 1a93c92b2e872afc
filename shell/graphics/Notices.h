// What the user must hear of on the screen, once each: a missing or damaged file the shell did
// without, settings that cannot be saved. A unit adds a notice where it meets the problem (and
// logs it there); the kernel shows the waiting ones in one message window.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kemra {

// Adds Text (code page 866) unless a notice of this Subject was given already in this session.
void NoticeOnce(std::string_view Subject, std::string_view Text);
bool NoticesWaiting();
// The waiting texts, oldest first; they are no longer waiting.
std::vector<std::string> TakeNotices();
// Forgets every notice, given or waiting.
void ResetNotices();

}  // namespace kemra
