/*
 * Keeps the subjects already given apart from the texts still waiting, so taking the texts does
 * not let a subject be given a second time.
 */
#include "shell/graphics/Notices.h"

#include <set>
#include <utility>

namespace kemra {
namespace {

std::set<std::string, std::less<>> gGiven;
std::vector<std::string> gWaiting;

}  // namespace

void NoticeOnce(std::string_view Subject, std::string_view Text) {
    if (!gGiven.emplace(Subject).second) return;
    gWaiting.emplace_back(Text);
}

bool NoticesWaiting() { return !gWaiting.empty(); }

std::vector<std::string> TakeNotices() { return std::exchange(gWaiting, {}); }

void ResetNotices() {
    gGiven.clear();
    gWaiting.clear();
}

}  // namespace kemra
