#pragma once
#include <cstdint>
#include <string>

#include "RgbImage.h"
#include "SceneCanvas.h"
#include "link/DeviceModel.h"

namespace qv::sim {

// The live picture of a simulated input. Each physical input is a scene of
// its own size with its own colours and background pattern, its name in a
// band at the top, a square that moves across under it, a solid plate of the
// input's colour in the middle (what a window of the input shows at its
// centre), and a running time code (the time of day, in frames of the
// input's rate) in a band at the bottom. SDI-1 is a green screen: its
// background is the keyers' default key colour. A split DisplayPort input's
// halves are the left and right halves of the whole input's scene; an input
// without signal is a dark picture saying so.
class InputPicture {
 public:
  struct Source {
    int scene = 0;  // the physical input whose scene this is, 0..7
    bool signal = true;
    int sceneWidth = 1920;
    int sceneHeight = 1080;
    // The input's own frame inside the scene (a half of a split input).
    int frameX = 0;
    int frameWidth = 1920;
    int frameHeight = 1080;
    int fps = 60;
    std::string name;
  };

  // What input code `code` (0..11) delivers with the hardware in
  // `inputs.rec`, named as the console names the whole input.
  static Source Of(const DeviceModel& inputs, int code);
  // The colour of scene `scene`'s plate.
  static uint32_t PlateColour(int scene);
  // The time code at `timeUs` (microseconds of the day) for `fps` frames a
  // second, as "HH:MM:SS:FF".
  static std::string TimeCode(int64_t timeUs, int fps);

  // Draws rectangle `crop` of the source's frame spread over a content of
  // `contentWidth` x `contentHeight` pixels at time `timeUs`: only the pixels
  // of `part` of the content, into `target` with the part's corner at
  // (atX, atY).
  static void Draw(const Source& source, SceneCanvas::Box crop, int64_t contentWidth,
                   int64_t contentHeight, SceneCanvas::Box part, int64_t timeUs, RgbImage& target,
                   int atX, int atY);
};

}  // namespace qv::sim
