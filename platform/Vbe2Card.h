// A VBE 2 video card for the toolkit programs' screen driver: 8 MB of video memory behind 64 KB windows
// at segment A000h that bank registers position, true-colour modes beside the 256-colour ones, the
// controller and mode information blocks in conventional memory, the 4F09h palette call and the
// protected-mode interface of 4F0Ah. Each card is an object, so a test can build one to its liking
// (refused modes, another granularity, a read-only window A, padded scan lines, odd colour masks)
// before the driver sees it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

namespace platform {

// The registers of an int 10h call (ES:DI addresses conventional memory, see Vbe2Card::Real).
struct Vbe2Regs {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0, es = 0, di = 0;
};

// One entry of the card's mode list, as its 256-byte information block describes it.
struct Vbe2Mode {
    uint16_t number = 0;
    uint16_t width = 0, height = 0;
    uint8_t bits = 8;
    uint16_t pitch = 0;                                      // BytesPerScanLine
    uint16_t attributes = 0x1B;                              // supported, optional info, colour, graphics
    uint8_t red[2]{}, green[2]{}, blue[2]{}, reserved[2]{};  // mask size, field position
    uint8_t planes = 1;
};

class Vbe2Card {
public:
    static constexpr uint16_t kTransferSegment = 0x9000;  // the DOS extender's real-mode transfer buffer
    static constexpr std::size_t kVideoMemory = 8u << 20;

    struct Options {
        uint16_t version = 0x0200;    // 0102h: a VBE 1.2 BIOS, which has neither 4F09h nor 4F0Ah
        bool vbe = true;              // false: a plain VGA BIOS that leaves every 4Fxxh call unanswered
        bool protectedMode = true;    // 4F0Ah offers the protected-mode table (VBE 2 only)
        unsigned granularityKb = 64;  // WinGranularity: 1, 2, 4 ... 64
        bool splitWindows = false;    // window A only reads, window B (also at A000h) only writes
    };

    Vbe2Card();
    explicit Vbe2Card(Options options);

    // The mode list in list order; a test may change entries before the driver reads them.
    std::vector<Vbe2Mode>& Modes() { return modes_; }
    void Refuse(uint16_t mode) { refused_.insert(mode); }  // listed, but 4F02h fails for it
    // Listed, but 4F02h for it comes back as from a BIOS that lacks the call and clears AH (AX=0002h).
    void Unanswer(uint16_t mode) { unanswered_.insert(mode); }

    // Supported: AX=0003h (and other BIOS text modes), AX=1012h (VGA DAC block, ES:DX), 4F00h,
    // 4F01h, 4F02h, 4F03h, 4F05h, 4F09h (BL 0 set, 1 get), 4F0Ah (BL 0). VBE calls answer AL=4Fh and AH=00h on success,
    // AH=01h on failure, and leave AX as it was when the card has no such function.
    void Int10(Vbe2Regs& r);
    // Runs a routine of the protected-mode table (the driver calls it where it copied the table).
    void CallProtected(const uint8_t* code, Vbe2Regs& r);

    uint8_t* Real(uint16_t segment, uint16_t offset);  // conventional memory, 1 MB + 64 KB
    // The 64 KB at a segment as the CPU's writes reach them: the video memory under the writable
    // window there, or a scratch area whose contents the card never shows.
    uint8_t* WriteWindow(uint16_t segment);

    // ---- What a presenter or a test sees --------------------------------------------------------
    int Mode() const { return mode_; }  // 3 in text mode
    bool Graphics() const { return current_ != nullptr; }
    const Vbe2Mode* Current() const { return current_; }
    const uint8_t* Video() const { return video_.data(); }
    uint8_t* VideoForTest() { return video_.data(); }
    const uint8_t* Dac() const { return dac_.data(); }  // 256 x R, G, B, 6-bit
    // The picture as a monitor shows it: Width x Height RGB triples of the current mode, colours from
    // the DAC in 8-bit modes and from the mode's colour fields otherwise; text mode is 640 x 400 black.
    std::vector<uint8_t> ScreenRgb(int& width, int& height) const;
    uint16_t WindowPosition(int window) const { return position_[window & 1]; }
    unsigned Granularity() const { return options_.granularityKb; }
    uint32_t BankSwitches() const { return switches_; }  // bank register writes, either route
    uint32_t ProtectedSwitches() const { return pmSwitches_; }
    uint32_t ModeSets() const { return modeSets_; }
    uint32_t PaletteLoads() const { return paletteLoads_; }
    void ResetCounters() { switches_ = pmSwitches_ = modeSets_ = paletteLoads_ = 0; }

private:
    void Vbe(Vbe2Regs& r);
    const Vbe2Mode* Find(uint16_t number) const;
    void ModeInfoBlock(const Vbe2Mode& m, uint8_t* b) const;
    bool SetWindow(unsigned window, uint16_t position);
    uint8_t WindowAttributes(int window) const;

    Options options_;
    std::vector<Vbe2Mode> modes_;
    std::set<uint16_t> refused_, unanswered_;
    std::vector<uint8_t> video_, low_, scratch_;
    std::vector<uint8_t> dac_;
    const Vbe2Mode* current_ = nullptr;
    Vbe2Mode currentCopy_;
    int mode_ = 3;
    uint16_t position_[2]{};
    uint32_t switches_ = 0, pmSwitches_ = 0, modeSets_ = 0, paletteLoads_ = 0;
};

}  // namespace platform
