/*
 * Works on one day's slots of a MonthBook in place. Appointments lie in slots 1 to count, and slot
 * 0 is never sorted or moved. The count comes from the caller, who must also store the new one
 * after adding or deleting. Sorting, clamping and alarms all read times through appointment_time,
 * so "900" comes before "1000".
 */
#include "diary/Appointments.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace diary {

long appointment_time(const char* time) { return std::strtol(time, nullptr, 10); }

bool take_appointment(AppointmentRecord& rec, std::string_view time, std::string_view description) {
    if (time.empty() || description.empty()) return false;
    set_field(rec.time, time);
    set_field(rec.description, description);
    long t = appointment_time(rec.time);
    if (t < 0) set_field(rec.time, "0000");
    else if (t > 2400) set_field(rec.time, "2400");
    return true;
}

void sort_appointments(MonthBook& book, int day, int count) {
    if (day < 1 || day > kMonthDays) return;
    count = std::clamp(count, 0, kMaxAppointments);
    auto& slots = book.slot[day];
    // Stable, so appointments with equal times keep their order.
    std::stable_sort(slots.begin() + 1, slots.begin() + 1 + count,
                     [](const AppointmentRecord& a, const AppointmentRecord& b) {
                         return appointment_time(a.time) < appointment_time(b.time);
                     });
}

void delete_slot(MonthBook& book, int day, int k, int count) {
    if (day < 1 || day > kMonthDays || k < 1 || count > kMaxAppointments || k > count) return;
    auto& slots = book.slot[day];
    // With k 2 and count 4, slots 3 and 4 are copied to 2 and 3; then slot 4 is emptied.
    for (int s = k; s < count; ++s) {
        set_field(slots[s].time, slots[s + 1].time);
        set_field(slots[s].description, slots[s + 1].description);
    }
    slots[count].time[0] = '\0';
    slots[count].description[0] = '\0';
}

std::vector<Alarm> alarms_after(const std::vector<AppointmentRecord>& records, int hour, int minute) {
    std::vector<Alarm> alarms;
    long now = hour * 100L + minute;
    for (size_t i = 0; i < records.size(); ++i) {
        long t = appointment_time(records[i].time);
        // Only typed times reach 2400; anything far beyond (from a damaged file) is no time of day.
        if (t <= now || t > 9999) continue;
        // At 13:50 an appointment at 1405 gives 3600 - 2700 = 900 seconds, so its alarm is due in
        // 300.
        long delay = (t / 100 - hour) * 3600L + (t % 100 - minute) * 60L;
        if (delay > 600) alarms.push_back({static_cast<int>(i), delay - 600});
    }
    return alarms;
}

}  // namespace diary
