/*
 * Passes each call on to platform::printer for the port in PrinterNumber; Ready and NoError are
 * two readings of the same status byte.
 */
#include "shell/programs/printing/PrinterPort.h"

#include "platform/Printer.h"

namespace kemra::PrinterPort {

uint16_t PrinterNumber = 0;

namespace {
constexpr uint8_t kErrors = psPaperOut | psIoError | psTimeOut;
}

void SendByte(uint8_t B) { platform::printer::Send(PrinterNumber, B); }

void InitPrinter() { platform::printer::Init(PrinterNumber); }

uint8_t Status() { return platform::printer::Status(PrinterNumber); }

bool Ready() {
    // Read once, so both tests judge the same moment.
    const uint8_t st = Status();
    return (st & psNotBusy) && !(st & kErrors);
}

bool NoError() { return !(Status() & kErrors); }

}  // namespace kemra::PrinterPort
