// The printer on LPT1 to LPT3 through the BIOS printer service: one byte at a time, a reset, and the
// status with its two tests. The print spooler paces its sending by Ready and tells a printer that
// needs the user (paper out, switched off, an error) from a merely busy one by NoError.
#pragma once
#include <cstdint>

namespace kemra::PrinterPort {

// The printer every call below reaches: 0 = LPT1, 1 = LPT2, 2 = LPT3 (0 at start).
extern uint16_t PrinterNumber;

// Status bits the tests look at; the others are not used.
enum : uint8_t { psTimeOut = 0x01, psIoError = 0x08, psPaperOut = 0x20, psNotBusy = 0x80 };

// Sends one byte; the status the BIOS returns is not looked at (the spooler polls Ready first).
void SendByte(uint8_t B);
// Resets the printer.
void InitPrinter();
uint8_t Status();
// Not busy, and no paper-out, I/O error or time-out.
bool Ready();
// No paper-out, I/O error or time-out (a busy printer is without error).
bool NoError();

}  // namespace kemra::PrinterPort
