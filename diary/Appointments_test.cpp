/*
 * Checks how appointment records are stored, sorted, deleted and turned into alarms. The first
 * test fills single records through take_appointment; the later ones use it to fill a day of a
 * MonthBook or a list of records, then compare what is stored. Slots of a day are counted from 1.
 */
#include "diary/Appointments.h"

#include <gtest/gtest.h>

#include <memory>

namespace diary {
namespace {

TEST(Appointments, TakenTimesAreCutAndKeptWithinTheDay) {
    struct Case {
        // Limits are numeric: below zero becomes 0000, above 2400 becomes 2400, and values between
        // keep their typed text.
        const char *time, *description, *stored_time;
        bool taken;
    } cases[] = {
        {"930", "coffee", "930", true},
        {"-5", "x", "0000", true},
        {"2500", "x", "2400", true},
        {"2400", "x", "2400", true},
        {"2370", "x", "2370", true},  // kept as typed
        {"12345678901234567890123", "x", "2400", true},
        {"", "x", "", false},
        {"1000", "", "", false},
    };
    for (const Case& c : cases) {
        AppointmentRecord rec{};
        EXPECT_EQ(take_appointment(rec, c.time, c.description), c.taken) << c.time;
        EXPECT_STREQ(rec.time, c.stored_time) << c.time;
    }
    AppointmentRecord rec{};
    std::string long_text(80, 'd');
    ASSERT_TRUE(take_appointment(rec, "1", long_text));
    EXPECT_EQ(std::string(rec.description), std::string(59, 'd'));
}

TEST(Appointments, SortByNumberDeleteMovesTheRestDown) {
    auto book = std::make_unique<MonthBook>();
    const char* times[] = {"930", "0815", "1200", "45"};
    // The description repeats the time, so the checks below can tell that a whole record moved.
    for (int i = 0; i < 4; ++i) take_appointment(book->slot[7][i + 1], times[i], std::string("a") + times[i]);
    sort_appointments(*book, 7, 4);
    const char* sorted[] = {"45", "0815", "930", "1200"};
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(book->slot[7][i + 1].time, sorted[i]);

    delete_slot(*book, 7, 2, 4);
    // 0815 left slot 2, so 930 and 1200 each move down one and slot 4 ends up empty.
    const char* left[] = {"45", "930", "1200", ""};
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(book->slot[7][i + 1].time, left[i]);
    EXPECT_STREQ(book->slot[7][3].description, "a1200");
    EXPECT_STREQ(book->slot[7][4].description, "");
    // Slots outside the day are never touched.
    delete_slot(*book, 7, 9, 4);
    delete_slot(*book, 40, 1, 4);
    sort_appointments(*book, 0, 4);
}

TEST(Appointments, AlarmsOnlyForAppointmentsMoreThanTenMinutesAhead) {
    std::vector<AppointmentRecord> recs(6);
    const char* times[] = {"1000", "1005", "1006", "900", "1130", "99999999"};
    for (int i = 0; i < 6; ++i) take_appointment(recs[i], times[i], "x");
    // Written directly because take_appointment would have stored 2400.
    set_field(recs[5].time, "99999999");  // from a damaged file: no time of day
    // At 09:55: 1000 is 5 minutes ahead, 1005 exactly 10: neither rings.
    std::vector<Alarm> alarms = alarms_after(recs, 9, 55);
    ASSERT_EQ(alarms.size(), 2u);
    EXPECT_EQ(alarms[0].index, 2);
    // 1006 is 11 minutes ahead and the alarm comes ten minutes before it: 660 - 600 = 60 seconds.
    EXPECT_EQ(alarms[0].seconds, 60);
    EXPECT_EQ(alarms[1].index, 4);
    EXPECT_EQ(alarms[1].seconds, 95 * 60 - 600);
    EXPECT_TRUE(alarms_after(recs, 23, 59).empty());
}

}  // namespace
}  // namespace diary
