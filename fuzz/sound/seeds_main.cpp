// Writes the seed corpus of the sample readers: well-formed files of each kind and a few broken ones.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/graphics/SoundTestSupport.h"

using namespace kemra::soundtest;

namespace {
// The folder is made first because ofstream does not create one. The temporary stream closes at
// the end of its statement, so the file is complete when Put returns.
void Put(const std::filesystem::path& dir, const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary) << bytes;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: sound_seeds CORPUS\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::string ramp;
    // The bytes wrap at 256: i = 37 gives 259, stored as 3.
    for (int i = 0; i < 9000; ++i) ramp.push_back(char(i * 7));
    std::vector<int16_t> wave;
    // The samples climb from -30000 to 32767 at i = 2729, then wrap to -32746 at the next.
    for (int i = 0; i < 3000; ++i) wave.push_back(int16_t(i * 23 - 30000));

    const std::filesystem::path wav = root / "wav";
    Put(wav, "m8.wav", Wav({1, 1, 8000, 8}, ramp));
    Put(wav, "s8.wav", Wav({1, 2, 22050, 8}, ramp));
    Put(wav, "m16.wav", Wav({1, 1, 44100, 16}, Pcm16(wave)));
    Put(wav, "s16.wav", Wav({1, 2, 11025, 16}, Pcm16(wave)));
    Put(wav, "chunks.wav",
        Riff(Chunk("LIST", "info") + Chunk("fmt ", FmtBody({1, 1, 8000, 8}) + "xx") +
             Chunk("data", ramp.substr(0, 100))));
    // The cut comes after the file is built, so its headers still describe all 3000 samples.
    Put(wav, "cut.wav", Wav({1, 1, 8000, 16}, Pcm16(wave)).substr(0, 50));
    // The four bytes after the tag are a little-endian length of 0x7FFFFFFF, while only 9000 bytes
    // follow.
    Put(wav, "long-data.wav", Riff(Chunk("fmt ", FmtBody({1, 1, 8000, 8})) + "data\xFF\xFF\xFF\x7F" + ramp));

    const std::filesystem::path voc = root / "voc";
    // The closing zero byte is VOC's terminator block; the other VOC seeds end without one.
    Put(voc, "sound.voc", VocHeader() + VocSound(166, ramp) + std::string(1, '\0'));
    Put(voc, "stereo.voc", VocHeader() + VocExtended(0xD2A0, 0, 1) + VocSound(166, ramp));
    Put(voc, "new16.voc", VocHeader() + VocNew(22050, 16, 2, 4, Pcm16(wave)));
    Put(voc, "text.voc", VocHeader() + VocBlock(5, "comment") + VocSound(131, ramp.substr(0, 40)));
    Put(voc, "packed.voc", VocHeader() + VocSound(166, ramp.substr(0, 40), 1));
    Put(voc, "cut.voc", (VocHeader() + VocSound(166, ramp)).substr(0, 29));
    std::printf("seeds written to %s\n", root.string().c_str());
    return 0;
}
