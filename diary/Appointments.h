// A day's appointments in the month table: taking the input line into a slot, keeping the slots
// in order of time, removing one, and the alarms ten minutes before the later ones.
#pragma once
#include <string_view>
#include <vector>

#include "diary/MonthBook.h"

namespace diary {

// The time as it is stored: what was typed, cut to 19 characters, except that a number below 0
// becomes "0000" and one above 2400 becomes "2400". False (nothing changed) when either text is
// empty.
bool take_appointment(AppointmentRecord& rec, std::string_view time, std::string_view description);

// Slots 1..count of day in ascending order of their times read as decimal numbers.
void sort_appointments(MonthBook& book, int day, int count);

// Slots k+1..count move down one; slot count is emptied.
void delete_slot(MonthBook& book, int day, int k, int count);

// The time text as a number, as the C library reads a leading decimal number (0 for none).
long appointment_time(const char* time);

struct Alarm {
    int index;     // into the records given
    long seconds;  // from now until ten minutes before the appointment
};
// The alarms for appointments later than hour:minute and more than ten minutes ahead.
std::vector<Alarm> alarms_after(const std::vector<AppointmentRecord>& records, int hour, int minute);

}  // namespace diary
