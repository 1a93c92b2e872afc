/*
 * Plays one sound file at a time in a small window and shows its progress. OnInit builds the
 * window and hooks in the handlers, which share one TWavePlayData record reached through D. Play
 * builds the chain driver, voice, stream, sample, and Stop takes it down from the sample back to
 * the driver. The Playing flag is set only once the whole chain exists, so handlers test it before
 * they touch the sample. OnIdle moves the progress bar on while a sound plays.
 */
#include "shell/programs/waveplay/WavePlay.h"

#include <algorithm>

#include "platform/Cp866.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/FileDlg.h"
#include "shell/controls/InpLine.h"
#include "shell/controls/PictureCtl.h"
#include "shell/controls/ProgressBar.h"
#include "shell/controls/Slider.h"
#include "shell/graphics/Log.h"
#include "shell/kernel/ProgData.h"

namespace kemra {

using namespace platform::literals;

namespace {

// The order matters: OnInit loads the pictures by index, and OnClose walks the same table to free
// them.
const char* const kPicNames[] = {"pic\\b_open.bmp", "pic\\b_play.bmp", "pic\\b_pause.bmp", "pic\\b_stop.bmp",
                                 "pic\\speaker.bmp"};

// Needs Me->Data to be set, so it is valid only after NewProgData succeeded and before
// FreeProgData.
TWavePlayData& D(PProg Me) { return *static_cast<TWavePlayData*>(Me->Data); }

// Frames of the progress bar's steps; the bar's range is 16-bit.
constexpr uint32_t kProgressUnit = 1024;

// The limit is applied before the cast, so a long sample cannot turn into a negative position.
// 1,000,000 frames give 976 steps; from 33,553,408 frames on the result stays at 32767.
int16_t ProgressMax(uint32_t Frames) { return int16_t(std::min<uint32_t>(Frames / kProgressUnit, INT16_MAX)); }

// Lets the voice go before the driver it was made on. Either pointer may be null and both are null
// afterwards, so a second call does nothing.
void CloseDriver(TWavePlayData& d) {
    if (d.Voice) d.Voice->Done();
    d.Voice = nullptr;
    if (d.Driver) {
        d.Driver->Close();
        d.Driver->Done();
    }
    d.Driver = nullptr;
}

// Does nothing unless a sound is playing. A paused sound still counts as playing, so it is stopped
// too.
void Stop(PProg Me) {
    TWavePlayData& d = D(Me);
    if (!d.Playing) return;
    // Puts the bar back to 0. The length comes from the sample, so this has to come before the
    // sample is released.
    Progress_SetRange(d.Progress, 0, std::max<int16_t>(1, ProgressMax(d.Sample->Length())), 0);
    d.Playing = false;
    d.Sample->Done();
    d.Sample = nullptr;
    // The sample was made on this stream, so the stream is deleted only after the sample is done
    // with.
    delete d.Stream;
    d.Stream = nullptr;
    CloseDriver(d);
}

// Tries the Blaster first, then the silent driver. If neither opens, d.Driver stays null, which
// Play checks.
void OpenDriver(TWavePlayData& d) {
    // Both drivers mix in their interrupt: serviced from the idle handler, a pass slower than a half
    // buffer (23 ms) would replay the old half, and the sound would stutter and stretch.
    if (BlasterDriver* b = BlasterDriver::Init(4096)) {
        if (b->Open(0, sfDeviceDefaults)) {
            d.Driver = b;
            return;
        }
        b->Done();  // a card that would not open is let go, so the next Play can try again
    }
    if (SilentDriver* s = SilentDriver::Init(0, true)) {
        if (s->Open(0, sfDeviceDefaults)) {
            d.Driver = s;
            return;
        }
        s->Done();
    }
}

// Plays the file named in the input line from its start. On any failure, whatever was acquired so
// far is released again and Playing stays false.
void Play(PProg Me) {
    TWavePlayData& d = D(Me);
    if (d.Playing) Stop(Me);
    if (!d.Driver) OpenDriver(d);
    if (!d.Driver) {
        // Another player holds the drivers (each allows one at a time).
        LogError("WavePlay", "Play", "No sound driver free: another program holds it");
        Label_SetText(d.InfoLabel, "Звук зайнятий iншою програмою"_cp866.view());
        return;
    }
    d.Voice = SoundVoice::Init(*d.Driver, 1);
    const std::string name = InpLine_GetText(d.FileLine);
    if (!FileExists(name)) {
        Label_SetText(d.InfoLabel, "Файл не знайдено"_cp866.view());
    } else {
        d.Stream = new FileStream(name, FileStream::fmOpenRead);
        if (d.Stream->Status != 0) {
            Label_SetText(d.InfoLabel, "Не вдалося вiдкрити файл"_cp866.view());
        } else {
            d.Sample = WavSample::Init(*d.Voice, *d.Stream);
            // VOC is tried only when the WAV loader returned no sample.
            if (!d.Sample) d.Sample = VocSample::Init(*d.Voice, *d.Stream);
            if (!d.Sample) {
                LogError("WavePlay", "Play", "Format not supported: " + name);
                Label_SetText(d.InfoLabel, "Не можу програти файл. Цей формат не пiдтримується."_cp866.view());
            }
        }
        if (!d.Sample) {
            delete d.Stream;
            d.Stream = nullptr;
        }
    }
    // Reached with no sample for a missing file, a failed open or an unknown format alike. The
    // driver is closed here too, so that it is not held while nothing plays.
    if (!d.Sample) {
        CloseDriver(d);
        return;
    }
    d.Driver->GetInfo(d.Info);
    d.ModeText = d.Driver->OutChannels == 2 ? "Стерео"_cp866.str() : "Моно"_cp866.str();
    Label_SetText(d.InfoLabel,
                  d.Info.DeviceName + " " + IntToStr(d.Driver->Rate) + " " + "Гц, "_cp866.str() + d.ModeText);
    // A sample shorter than 1024 frames gives 0 steps; the lower limit of 1 keeps the range from
    // being empty.
    Progress_SetRange(d.Progress, 0, std::max<int16_t>(1, ProgressMax(d.Sample->Length())), 0);
    d.Volume = Slider_GetPos(d.VolumeSlider);
    d.Voice->SetVolume(0, d.Volume);
    d.Voice->SetVolume(1, d.Volume);
    d.Speed = 1.0;
    d.Playing = true;
    d.LastPosition = 0;
    d.Sample->Play();
    LogSystem("WavePlay", "Play", "Playing " + name + " at " + IntToStr(int(d.Sample->GetRate())) + " Hz");
}

void OnPlayClick(PProg Me, PCtl) {
    // Playing stays true during a pause, so this button neither resumes nor restarts a paused
    // sound; the pause toggle resumes it.
    if (!D(Me).Playing) Play(Me);
}
void OnPauseClick(PProg Me, PCtl) {
    if (D(Me).Playing) D(Me).Sample->PauseToggle();
}
void OnStopClick(PProg Me, PCtl) { Stop(Me); }
// The chosen path comes back to OnMessage as "OpenFile".
void OnOpenClick(PProg Me, PCtl) { RunChild(Me, kFileDlgName, "o *.wav"); }

void OnVolumeChange(PProg Me, PCtl) {
    TWavePlayData& d = D(Me);
    d.Volume = Slider_GetPos(d.VolumeSlider);
    // There is a voice only while a sound is loaded. Without one the slider position still counts,
    // because Play reads it again.
    if (!d.Voice) return;
    d.Voice->SetVolume(0, d.Volume);
    d.Voice->SetVolume(1, d.Volume);
}

void OnPaint(PProg Me) {
    TWavePlayData& d = D(Me);
    // The rectangle's edges are inclusive, hence the + 1. The file line, label and bar stretch
    // with the width and the open button keeps to the right edge; the rest stay at fixed places.
    const int W = Me->ClientRect.X2 - Me->ClientRect.X1 + 1;
    InpLine_Paint(d.FileLine, 10, 10, W - 55);
    Button_Paint(d.OpenButton, W - 45, 10, W - 10);
    Label_Paint(d.InfoLabel, 10, 40, W - 10);
    Progress_Paint(d.Progress, 10, 70, W - 10);
    Button_Paint(d.PlayButton, 10, 100, 55);
    Button_Paint(d.PauseButton, 65, 100, 110);
    Button_Paint(d.StopButton, 120, 100, 145);
    Picture_Paint(d.SpeakerPic, 170, 100);
    Slider_Paint(d.VolumeSlider, 190, 100, 240);
}

void OnIdle(PProg Me) {
    TWavePlayData& d = D(Me);
    if (!d.Playing) return;
    // Asking moves the card and the timer tick on by the time passed (their interrupts mix the halves due).
    if (d.Driver->NeedsService() && (d.Driver->Flags & sfManualService)) d.Driver->Service();
    const int16_t pos = ProgressMax(d.Sample->Position());
    // The bar is touched only when its step changes, that is once per 1024 frames, not on each
    // idle pass.
    if (pos != d.LastPosition) {
        d.LastPosition = pos;
        Progress_SetPos(d.Progress, pos);
    }
}

// A seek by Delta frames, kept within the sample (a seek past its end goes to its end).
void SeekBy(TWavePlayData& d, int64_t Delta) {
    // Signed 64-bit arithmetic lets the sum go below zero before it is clamped: position 3000 with
    // Delta -6144 gives -3144, which becomes 0.
    const int64_t to = std::clamp<int64_t>(int64_t(d.Sample->Position()) + Delta, 0, d.Sample->Length());
    d.Sample->SeekFrame(int32_t(to));
}

bool OnKey(PProg Me, char Key, char ExtKey) {
    TWavePlayData& d = D(Me);
    if (!d.Playing) return false;
    // A zero Key marks an extended key, whose scan code is in ExtKey: 0x48 is up, 0x50 down, 0x4D
    // right and 0x4B left.
    if (Key == 0) {
        switch (uint8_t(ExtKey)) {
            case 0x48: SeekBy(d, 16384); break;
            case 0x50: SeekBy(d, -16384); break;
            case 0x4D: SeekBy(d, 4096); break;
            case 0x4B: SeekBy(d, -6144); break;
            default: break;
        }
        return false;
    }
    switch (Key) {
        case '+':
        case '-':
            // The tests keep the volume within 0 .. 512: from 508 a step reaches 512 and from 4 it
            // reaches 0, where the next press changes nothing.
            if (Key == '+' && d.Volume < 509) d.Volume = int16_t(d.Volume + 4);
            if (Key == '-' && d.Volume > 3) d.Volume = int16_t(d.Volume - 4);
            d.Voice->SetVolume(0, d.Volume);
            d.Voice->SetVolume(1, d.Volume);
            break;
        case 'm':
        case 'M':
            d.MuteOn = !d.MuteOn;
            d.Sample->SetMute(d.MuteOn);
            break;
        case 'p':
        case 'P': d.Sample->PauseToggle(); break;
        case 'i':
        case 'I':
            d.OptionOn = !d.OptionOn;
            d.Sample->SetOption(d.OptionOn);
            break;
        case '[':
        case ']':
            // The limits are tested before the step, so the speed stays above 0.015 and below
            // 1.955.
            if (Key == '[' && d.Speed > 0.02) d.Speed -= 0.005;
            if (Key == ']' && d.Speed < 1.95) d.Speed += 0.005;
            d.Sample->SetSpeed(d.Speed);
            break;
        default: break;
    }
    return false;
}

void* OnMessage(PProg Me, PProg, std::string_view Msg, void* Data) {
    if (Msg != "OpenFile" || !Data) return nullptr;
    const std::string path = PStr(static_cast<PString>(Data));
    // Only the input line changes: a sound already playing goes on, and the new file waits for
    // Play.
    if (FileExists(path)) InpLine_SetText(D(Me).FileLine, path);
    else ShowHint("Файл не знайдено:"_cp866.str() + "\r" + path);
    return nullptr;
}

void OnClose(PProg Me) {
    if (!Me->Data) return;
    TWavePlayData& d = D(Me);
    Stop(Me);
    // Stop returns early when nothing plays, so the driver is closed here as well. Both calls must
    // come before the record that holds the pointers is freed.
    CloseDriver(d);
    for (const char* pic : kPicNames) FreeRes(pic);
    FreeProgData<TWavePlayData>(Me);
}

void OnInit(PProg Me) {
    // Without its data record the program gets no handlers, since they all reach their state
    // through it.
    if (!NewProgData<TWavePlayData>(Me, "WavePlay")) return;
    TWavePlayData& d = D(Me);
    Me->OnPaint = OnPaint;
    Me->OnIdle = OnIdle;
    Me->OnKey = OnKey;
    Me->OnMessage = OnMessage;
    Me->OnClose = OnClose;
    AssignPStr("Wave player", Me->WinTitle);
    Me->MinX = 251;
    Me->MinY = 130;
    InitWindow(Me, "BlueDlg", wbMin | wbClose);
    DrawWindowAni(Me);
    d.PicOpen = LoadPicRes(kPicNames[0]);
    d.PicPlay = LoadPicRes(kPicNames[1]);
    d.PicPause = LoadPicRes(kPicNames[2]);
    d.PicStop = LoadPicRes(kPicNames[3]);
    d.PicSpeaker = LoadPicRes(kPicNames[4]);
    d.FileLine = InpLine_Create(Me, "", FileTypeIcon("*.wav"));
    d.OpenButton = Button_Create(Me, "", d.PicOpen, 1, OnOpenClick);
    Button_SetGlyph(d.OpenButton, bgDialog);
    d.InfoLabel = Label_Create(Me, "0 Гц  Моно"_cp866.view(), nullptr, lsNormal, laLeft);
    d.Progress = Progress_Create(Me, 0, 1, 0, 0);
    // The buttons are narrower than picture and word together: the word is the button's hint.
    auto button = [&](const char* word, PImage picture, TCtlNotify click) {
        PCtl b = Button_Create(Me, "", picture, 1, click);
        if (b) ReassignPStr(word, b->Hint);
        return b;
    };
    d.PlayButton = button("Play", d.PicPlay, OnPlayClick);
    d.PauseButton = button("Pause", d.PicPause, OnPauseClick);
    d.StopButton = button("Stop", d.PicStop, OnStopClick);
    d.SpeakerPic = Picture_Create(Me, AsPicture(d.PicSpeaker), 0, 0, 1);
    // The starting position 384 matches the default of Volume.
    d.VolumeSlider = Slider_Create(Me, 1, 512, 384, ssWedge, 0, OnVolumeChange);
    Me->FocusCtl = d.FileLine;
    const std::string param = PStr(Me->Param);
    if (!param.empty() && FileExists(param)) {
        InpLine_SetText(d.FileLine, param);
        // Starting with a file name plays it at once. This has to come last, because Play reads
        // the file line and the slider and writes to the label and the bar.
        Play(Me);
    }
}

}  // namespace

void WavePlayUnitInit() { RegBuiltIn("WavePlay", "WavePlay", "pic\\f_wav.bmp", OnInit); }

}  // namespace kemra
