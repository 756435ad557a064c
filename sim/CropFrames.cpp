/*
 * Resets the window crop frames that depend on an input slot after its resolution changes. Each
 * group of kWindowCount crop entries takes the slot's active size as its total, and a crop that no
 * longer fits becomes the whole frame. In split DisplayPort modes, extra groups get half-width
 * frames chosen by card type and board state.
 */
#include "CropFrames.h"

#include "CardType.h"

namespace qv::sim {

namespace {

void SetGroup(DeviceStatusRecord& rec, int group, uint16_t width, uint16_t height) {
  for (int w = 0; w < kWindowCount; ++w) {
    CropSettings& c = rec.Crop[w + kWindowCount * group];
    c.HTotal = width;
    c.VTotal = height;
    // A crop is kept only while it fits inside the new total.
    if (c.HPos + c.HAct > c.HTotal || c.VPos + c.VAct > c.VTotal) {
      c.HPos = 0;
      c.VPos = 0;
      c.HAct = c.HTotal;
      c.VAct = c.VTotal;
    }
  }
}

}  // namespace

void CropFrames::Apply(DeviceStatusRecord& rec, int slot) {
  if (slot < 0 || slot >= kInputSlotCount) return;
  const uint16_t width = rec.InputReso[slot].HAct;
  const uint16_t height = rec.InputReso[slot].VAct;
  // Each half of a split input is half as wide: 3840 gives 1920.
  const uint16_t half = width / 2;
  SetGroup(rec, slot, width, height);
  if (slot == 4 && rec.DpMode[0] == 1) {
    SetGroup(rec, 4, half, height);
    SetGroup(rec, 8, half, height);
  }
  if (slot == 6 && rec.DpMode[1] == 1) {
    const bool board = rec.CmpBoardExist != 0;
    const int32_t card = rec.InputSrc[6];
    if (card == CardType::kDp || (card == CardType::kHdmi && board && rec.CmpBoardActNoSrc == 1)) {
      SetGroup(rec, 6, half, height);
      SetGroup(rec, 9, half, height);
    } else if (card == CardType::kHdmi && board && rec.CmpBoardActNoSrc == 0) {
      SetGroup(rec, 10, half, height);
      SetGroup(rec, 11, half, height);
    }
  }
}

}  // namespace qv::sim
