// The BIOS printer service (int 17h) on LPT1 to LPT3, over host back ends.
//
// Each port has a back end, chosen by the setting KEMRA_LPT1 (KEMRA_LPT2, KEMRA_LPT3):
//   "file:PATH"   a capture file: every byte is appended to the host file PATH (the default,
//                 "file:lptN.prn" in the folder the program started in);
//   "device:PATH" a host device file, e.g. a USB printer's node /dev/usb/lp0; its status comes
//                 from the device when it reports one;
//   "lp", "lp:QUEUE"
//                 the host print queue: the bytes are piped into `lp -o raw [-d QUEUE]`, started as
//                 an argument vector (no shell); a job ends when no byte has come for a few
//                 seconds, at the next initialisation, or when the program ends;
//   "none"        no printer: every call answers time-out and I/O error.
// KEMRA_LPT1_STATUS (and so on) forces conditions on a port, a comma list of "busy", "paperout",
// "offline", "error" and "timeout"; a port that is not ready takes no byte.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::printer {

// The status byte the BIOS returns in AH.
enum : uint8_t {
    stTimeOut = 0x01,
    stIoError = 0x08,
    stSelected = 0x10,
    stPaperOut = 0x20,
    stAck = 0x40,
    stNotBusy = 0x80,
};
constexpr uint16_t kPorts = 3;

// int 17h function 0: sends one byte; function 1: initialises the printer; function 2: the status.
// Port is DX: 0 = LPT1 ... 2 = LPT3; any other port answers time-out and I/O error.
uint8_t Send(uint16_t port, uint8_t byte);
uint8_t Init(uint16_t port);
uint8_t Status(uint16_t port);

// Gives a port the back end a setting describes (see above); false, with the reason, for a setting
// that names no back end. The port's earlier back end ends its job first.
bool Configure(uint16_t port, std::string_view setting, std::string& error);
// Forces conditions on a port's status (a comma list as KEMRA_LPTn_STATUS takes; empty for none);
// false, with the reason, for an unknown word.
bool ForceConditions(uint16_t port, std::string_view conditions, std::string& error);
// Ends the current job of a port now (the print queue back end hands it to lp and waits for lp).
void EndJob(uint16_t port);
// Seconds without a byte after which a print-queue job ends by itself (5 at start).
void SetJobGap(double seconds);
// Ends every job and forgets every port's back end and conditions: the next call reads the
// settings again.
void Reset();

}  // namespace platform::printer
