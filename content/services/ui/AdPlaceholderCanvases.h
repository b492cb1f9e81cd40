#pragma once
// The five placeholder canvases of the test back-end (banner, big native, interstitial, rewarded
// video, settings), built hidden in the start-up scene; they survive later scene loads.
namespace content {

void buildAdPlaceholderCanvases();

}  // namespace content
