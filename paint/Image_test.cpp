/*
 * Checks how an image, its listener lists and its undo records behave together. The listener tests
 * write each call into a Log, so that order and sender can be compared as strings. The ShadowUndo
 * tests keep one order: create_mask, touch to save a row, pixel writes, then a ShadowUndo built
 * from the saved rows before commit drops them. The undo tests push records, call undo and read
 * back the pixels, size or index it leaves. A buffer returned by swap_buffer belongs to the
 * caller, which deletes it or hands it to an ImageUndo.
 */
#include "paint/Image.h"
#include "paint/Undo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace paint {
namespace {

// Turns each call into text: a letter for the function, then "*" for a sender that is set or "-"
// for a null one. The data pointer picks the Log, so one function registered with two Logs makes
// two different pairs.
struct Log {
    std::vector<std::string> calls;
    static void a(void* data, void* sender) { static_cast<Log*>(data)->calls.push_back("a" + who(sender)); }
    static void b(void* data, void* sender) { static_cast<Log*>(data)->calls.push_back("b" + who(sender)); }
    static std::string who(void* sender) { return sender ? "*" : "-"; }
};

TEST(CallbackList, NotifiesInOrderAndRemovesEveryEqualPair) {
    CallbackList list;
    Log log, other;
    list.add(Log::a, &log);
    list.add(Log::b, &log);
    list.add(Log::a, &other);
    list.add(Log::a, &log);
    list.notify(&list);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a*", "b*", "a*"}));
    EXPECT_EQ(other.calls, (std::vector<std::string>{"a*"}));
    // Both equal pairs go in one call, while the same function with the other Log stays, so four
    // entries drop to two.
    list.remove(Log::a, &log);
    EXPECT_EQ(list.count(), 2);
    log.calls.clear();
    list.notify(nullptr);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"b-"}));
}

// A listener that removes another one (and itself) while being told.
struct Remover {
    CallbackList* list;
    Log* other;
    static void fn(void* data, void*) {
        Remover* r = static_cast<Remover*>(data);
        r->list->remove(Log::b, r->other);
        // Takes out its own entry while notify is still walking the list, so the walk has to bear
        // entries that vanish or appear. Two entries less two removed plus one added leaves the
        // count of 1 checked below.
        r->list->remove(fn, r);
        r->list->add(Log::a, r->other);
    }
};

TEST(CallbackList, ARemovedListenerIsNotCalledInTheSamePass) {
    CallbackList list;
    Log log;
    Remover remover{&list, &log};
    list.add(Remover::fn, &remover);
    list.add(Log::b, &log);
    list.notify(nullptr);
    EXPECT_TRUE(log.calls.empty()) << "removed before its turn; the one added meanwhile waits";
    EXPECT_EQ(list.count(), 1);
    list.notify(nullptr);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a-"}));
}

TEST(Image, NewImageIsWhiteModifiedNamedAndClean) {
    Image image(3, 2);
    EXPECT_TRUE(image.modified());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(*image.pixel(x, y), 0x00FFFFFFu);
    EXPECT_STREQ(image.get_attr("Name"), "New Image");
    EXPECT_EQ(image.attr_count(), 1);
    int x1, y1, x2, y2;
    image.dirty_rect(x1, y1, x2, y2);
    // With nothing touched the rectangle is inverted: left and top hold the width and height,
    // right and bottom hold 0. So x1 > x2 means empty, and the first touched point becomes both
    // corners by plain minimum and maximum.
    EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({3, 2, 0, 0}));
    EXPECT_FALSE(image.has_mask());
}

TEST(Image, AttributesStaySortedAndReplace) {
    Image image(1, 1);
    image.set_attr("File", "/a/b.png");
    image.set_attr("Zeta", "last");
    image.set_attr("Name", "b.png");
    image.set_attr("Alpha", "first");
    // "Name" exists from construction, so setting it replaces the value: one old key and three new
    // ones make 4.
    EXPECT_EQ(image.attr_count(), 4);
    std::vector<std::string> keys;
    for (int i = 0; i < image.attr_count(); ++i) keys.push_back(image.attr_at(i).first);
    EXPECT_EQ(keys, (std::vector<std::string>{"Alpha", "File", "Name", "Zeta"}));
    EXPECT_STREQ(image.get_attr("Name"), "b.png");
    // A mere prefix of a stored key must not match.
    EXPECT_EQ(image.get_attr("Nam"), nullptr);
    EXPECT_STREQ(image.attr_or("Missing", "fallback"), "fallback");
}

TEST(Image, TouchClampsGrowsTheDirtyRectangleAndNotifies) {
    struct Case {
        int x1, y1, x2, y2;
        std::vector<int> dirty;
    } cases[] = {
        {-5, -5, 100, 100, {0, 0, 9, 7}},
        {-20, 2, -10, 3, {0, 2, 0, 3}},  // wholly left of the image: column 0
        {4, 3, 4, 3, {4, 3, 4, 3}},
        {12, 9, 30, 30, {9, 7, 9, 7}},
    };
    // Each case takes a new image because the dirty rectangle grows from touch to touch. In a 10
    // by 8 image the last column is 9 and the last row 7, so (12, 9) to (30, 30) shrinks to the
    // corner (9, 7).
    for (const Case& c : cases) {
        Image image(10, 8);
        Log log;
        image.changed_listeners().add(Log::a, &log);
        image.touch(c.x1, c.y1, c.x2, c.y2);
        int x1, y1, x2, y2;
        image.dirty_rect(x1, y1, x2, y2);
        EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), c.dirty);
        // One touch gives one notification, even when the area lies wholly outside the image.
        EXPECT_EQ(log.calls.size(), 1u);
    }
}

TEST(Image, ARowIsSavedOnceAStrokeAndRevertRestoresIt) {
    Image image(4, 3);
    image.create_mask();
    image.touch(0, 1, 3, 1);
    EXPECT_TRUE(image.row_saved(1));
    EXPECT_FALSE(image.row_saved(0));
    *image.pixel(2, 1) = 0x123456;
    image.touch(0, 1, 3, 1);  // again: the pre-stroke copy stays
    EXPECT_EQ(image.saved_pixel(2, 1), 0x00FFFFFFu);
    EXPECT_EQ(image.saved_pixel(2, 0), 0x00FFFFFFu);
    *image.pixel(2, 0) = 7;
    EXPECT_EQ(image.saved_pixel(2, 0), 7u) << "an unsaved row gives the current pixel";
    // Only row 1 was saved, so only it turns white again and loses its saved mark. The 7 in row 0
    // was written without a touch and stays.
    image.revert();
    EXPECT_EQ(*image.pixel(2, 1), 0x00FFFFFFu);
    EXPECT_FALSE(image.row_saved(1));
    EXPECT_EQ(*image.pixel(2, 0), 7u);
}

TEST(Image, StampMergesCoverageByMaximumInsideTheImageOnly) {
    Image image(5, 5);
    image.create_mask();
    const uint8_t mask[9] = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    // The position is the middle of the stamp, so just its lower right four values land in the
    // image: 50 and 60 in row 0, 80 and 90 in row 1.
    image.stamp(0, 0, mask, 3);  // top-left corner at (-1, -1)
    const uint8_t weaker[9] = {5, 5, 5, 5, 5, 5, 5, 5, 200};
    // Covers columns and rows 0 to 2. Its 5s lose against 50, 60, 80 and 90 but fill the cells
    // still at 0, and 200 lands at (2, 2).
    image.stamp(1, 1, weaker, 3);
    std::vector<int> got;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) got.push_back(*image.coverage(x, y));
    EXPECT_EQ(got, (std::vector<int>{50, 60, 5, 80, 90, 5, 5, 5, 200}));
    EXPECT_EQ(*image.coverage(4, 4), 0);
    // Ends the stroke: coverage returns to 0 and the row no longer counts as saved.
    image.commit();
    EXPECT_EQ(*image.coverage(0, 0), 0);
    EXPECT_FALSE(image.row_saved(0));
}

TEST(Image, SwapBufferRebuildsTheMaskForTheNewSize) {
    Image image(4, 4);
    image.create_mask();
    image.touch(0, 0, 3, 3);
    // Given a null buffer, the image gets one of the new size by itself; the old one comes back
    // for the caller to free.
    Pixel* old = image.swap_buffer(2, 6, nullptr);
    delete[] old;
    EXPECT_EQ(image.width(), 2);
    EXPECT_EQ(image.height(), 6);
    EXPECT_TRUE(image.has_mask());
    // Row 5 lies beyond the old height of 4, so this lookup and the coverage write at the end need
    // a mask of the new size.
    EXPECT_FALSE(image.row_saved(5));
    int x1, y1, x2, y2;
    image.dirty_rect(x1, y1, x2, y2);
    EXPECT_GT(x1, x2) << "the old rectangle does not survive the new size";
    *image.coverage(1, 5) = 9;
}

TEST(Image, TryCreateRefusesWhatCannotBeHeld) {
    EXPECT_EQ(Image::try_create(-1, 5), nullptr);
    // 65535 * 65535 is 4294836225 pixels, more than a signed 32-bit count can hold. A zero width,
    // tried next, is accepted as an empty image.
    EXPECT_EQ(Image::try_create(65535, 65535), nullptr);
    Image* empty = Image::try_create(0, 7);
    ASSERT_NE(empty, nullptr);
    delete empty;
}

TEST(Image, DestructionTellsTheDestroyedListeners) {
    Log log;
    auto* image = new Image(1, 1);
    image->destroyed_listeners().add(Log::a, &log);
    delete image;
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a*"}));
}

// An undo record that writes its number into pixel (0, 0).
void mark(Image* image, int a, int) { *image->pixel(0, 0) = static_cast<Pixel>(a); }

// Traced with ten slots: eleven pushes take the index from 0 round to 1, and record 11 overwrites
// record 1. Ten undos run records 11 down to 2 and bring the index back to 1; the eleventh finds
// an empty slot.
TEST(UndoRing, KeepsTheLastTenAndTheEleventhUndoDoesNothing) {
    Image image(1, 1);
    image.set_modified(false);
    for (int i = 1; i <= 11; ++i) image.push_undo(new ActionUndo(mark, i, 0));
    EXPECT_TRUE(image.modified());
    std::vector<Pixel> seen;
    // The pixel is cleared before each undo, so a 0 in the list means that no record ran.
    for (int i = 0; i < 11; ++i) {
        *image.pixel(0, 0) = 0;
        image.undo();
        seen.push_back(*image.pixel(0, 0));
    }
    EXPECT_EQ(seen, (std::vector<Pixel>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 0}));
    EXPECT_EQ(image.undo_index(), 1) << "an empty slot puts the index back";
    image.push_undo(new ActionUndo(mark, 42, 0));
    image.undo();
    EXPECT_EQ(*image.pixel(0, 0), 42u);
}

// A stroke: row copies saved, then pixels changed, as a painting tool does it.
void paint_columns(Image& image, int y, std::initializer_list<int> columns, Pixel colour) {
    // Has to come before the writes, because it copies the row as it stands; afterwards it would
    // save the new colours.
    image.touch(0, y, image.width() - 1, y);
    for (int x : columns) *image.pixel(x, y) = colour;
}

TEST(ShadowUndo, KeepsOnlyTheRunsThatChangedNewestFirst) {
    Image image(12, 3);
    image.create_mask();
    paint_columns(image, 1, {3, 4, 5, 9}, 0x0000FF);
    paint_columns(image, 2, {0, 1}, 0x00FFFFFF);  // painted with its own colour
    // Built before commit, since it compares the saved rows with the current pixels.
    ShadowUndo undo(&image);
    ASSERT_EQ(undo.runs(1).size(), 2u);
    // Runs are listed from right to left: column 9 alone, then columns 3 to 5. Row 2 was saved too
    // but has no run, as white over white changes nothing.
    EXPECT_EQ(undo.runs(1)[0].start, 9u);
    EXPECT_EQ(undo.runs(1)[0].length, 1u);
    EXPECT_EQ(undo.runs(1)[1].start, 3u);
    EXPECT_EQ(undo.runs(1)[1].length, 3u);
    EXPECT_TRUE(undo.runs(2).empty());
    EXPECT_TRUE(undo.runs(0).empty());
    // 36 + 16 + 24 = 76. The last term in each bracket, 4 and 12, grows with the run lengths 1 and
    // 3.
    EXPECT_EQ(undo.size, 12 * 3 + (12 + 4) + (12 + 12));
    image.commit();
    image.push_undo(new ShadowUndo(std::move(undo)));
    image.undo();
    for (int x = 0; x < 12; ++x) EXPECT_EQ(*image.pixel(x, 1), 0x00FFFFFFu) << x;
}

TEST(ShadowUndo, RestoresEveryRunToItsOwnPixels) {
    Image image(40, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 40; ++x) *image.pixel(x, y) = Pixel(y * 1000 + x);
    // The 160 values are all different, so a run put back at a wrong column or row shows up in the
    // final comparison.
    const std::vector<Pixel> before(image.pixels(), image.pixels() + 160);
    image.create_mask();
    paint_columns(image, 0, {0, 1, 2, 7, 8, 20, 39}, 0x0000FF);
    paint_columns(image, 2, {5, 6, 7, 8, 9, 30, 31}, 0x0000FF);
    image.push_undo(new ShadowUndo(&image));
    image.commit();
    image.undo();
    EXPECT_EQ(std::vector<Pixel>(image.pixels(), image.pixels() + 160), before);
}

// No unchanged pixel follows columns 2 to 4, so the run has to be closed by the end of the row: 2
// + 3 = 5, the width.
TEST(ShadowUndo, RunReachingTheRowEnd) {
    Image image(5, 1);
    image.create_mask();
    paint_columns(image, 0, {2, 3, 4}, 1);
    ShadowUndo undo(&image);
    ASSERT_EQ(undo.runs(0).size(), 1u);
    EXPECT_EQ(undo.runs(0)[0].start, 2u);
    EXPECT_EQ(undo.runs(0)[0].length, 3u);
}

TEST(ImageUndo, RestoresTheOldBufferAndSize) {
    Image image(2, 2);
    *image.pixel(1, 1) = 0xABCDEF;
    Log log;
    image.changed_listeners().add(Log::a, &log);
    Pixel* old = image.swap_buffer(3, 1, nullptr);
    // Overwrites the new buffer, so 0xABCDEF can come back only from the old one.
    std::fill(image.pixels(), image.pixels() + 3, 0u);
    image.push_undo(new ImageUndo(2, 2, old));
    image.undo();
    EXPECT_EQ(image.width(), 2);
    EXPECT_EQ(image.height(), 2);
    EXPECT_EQ(*image.pixel(1, 1), 0xABCDEFu);
    // One call for the whole sequence: swapping the buffer and pushing the record stay silent, and
    // undo notifies once.
    EXPECT_EQ(log.calls.size(), 1u);
}

TEST(ShadowUndoDeathTest, WrongSizeIsAnInternalError) {
    Image image(4, 4);
    image.create_mask();
    paint_columns(image, 0, {1}, 5);
    image.push_undo(new ShadowUndo(&image));
    image.commit();
    Pixel* old = image.swap_buffer(5, 5, nullptr);
    image.push_undo(new ImageUndo(4, 4, old));
    image.undo();  // the resize goes first
    EXPECT_EQ(image.width(), 4);
    // Changes the size without a record, so the next undo reaches the stroke record, made for 4 by
    // 4, on a 6 by 6 image. EXPECT_DEATH runs that undo in a child process, which leaves this one
    // alive.
    Pixel* again = image.swap_buffer(6, 6, nullptr);
    delete[] again;
    EXPECT_DEATH(image.undo(), "Internal error: undo data has wrong width or height");
}

// A mirror that records its own inverse unless told not to (a = 1), like the whole-image transforms.
void mirror(Image* image, int a, int) {
    std::swap(*image->pixel(0, 0), *image->pixel(1, 0));
    // The record calls mirror with a = 1, which swaps the pixels back and pushes nothing. Without
    // the condition, undoing would add a new record each time.
    if (a != 1) image->push_undo(new ActionUndo(mirror, 1, 0));
}

TEST(ActionUndo, UndoingAMirrorAddsNoRecord) {
    Image image(2, 1);
    *image.pixel(0, 0) = 1;
    mirror(&image, 0, 0);
    EXPECT_EQ(*image.pixel(1, 0), 1u);
    EXPECT_EQ(image.undo_index(), 1);
    image.undo();
    EXPECT_EQ(*image.pixel(0, 0), 1u);
    EXPECT_EQ(image.undo_index(), 0);
    for (int i = 0; i < Image::kUndoSize; ++i) EXPECT_EQ(image.undo_slot(i), nullptr);
}

}  // namespace
}  // namespace paint
