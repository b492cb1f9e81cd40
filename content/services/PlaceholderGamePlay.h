#pragma once
// A stand-in "GamePlay" scene for builds without the match yet; registers only when no real one is.
namespace content {

void registerPlaceholderGamePlay();

}  // namespace content
