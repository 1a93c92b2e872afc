// The sound player "WavePlay": plays one WAV or VOC file through the sound library, on the Sound
// Blaster when one answers, otherwise through the silent driver (the position still moves on in
// real time). Keys while playing: arrows seek, + and - the volume, [ and ] the speed, P pauses,
// M mutes, I the driver's option.
#pragma once
#include <cstdint>
#include <string>

#include "shell/graphics/SoundDriver.h"
#include "shell/graphics/SoundMixer.h"
#include "shell/graphics/SoundSample.h"
#include "shell/kernel/KernelOps.h"

namespace kemra {

struct TWavePlayData {
    std::string ModeText;
    SoundVoice* Voice = nullptr;
    WaveSample* Sample = nullptr;
    SoundDriver* Driver = nullptr;
    int16_t Volume = 384;  // 0 .. 512
    double Speed = 1.0;
    FileStream* Stream = nullptr;
    TDriverInfo Info;
    bool OptionOn = false, MuteOn = false;
    PCtl PlayButton = nullptr, PauseButton = nullptr, StopButton = nullptr, OpenButton = nullptr;
    PCtl Progress = nullptr, FileLine = nullptr, VolumeSlider = nullptr, InfoLabel = nullptr, SpeakerPic = nullptr;
    bool Playing = false;
    int16_t LastPosition = 0;
    PImage PicOpen = nullptr, PicPlay = nullptr, PicPause = nullptr, PicStop = nullptr, PicSpeaker = nullptr;
};

// Registers "WavePlay" with its main-menu title.
void WavePlayUnitInit();

}  // namespace kemra
