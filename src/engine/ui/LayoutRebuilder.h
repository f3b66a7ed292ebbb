#pragma once

namespace engine {

class RectTransform;

/// The layout rebuild. A rectangle marked for rebuild takes its layout root (the topmost ancestor
/// reached through enabled layout groups) into the queue; once a frame, before drawing, each queued
/// root runs four passes over its subtree: horizontal sizes (children first), horizontal placement
/// (parents first, self-sizing controllers before groups), then the same two vertically.
/// Marks made during a rebuild for a root of the same run are dropped (that run covers them); others
/// join the run.
namespace LayoutRebuilder {

void markLayoutForRebuild(RectTransform& rect);
/// Runs the four passes over the layout root of `rect` at once.
void forceRebuildLayoutImmediate(RectTransform& rect);
/// Whether a rebuild is running now.
bool isRebuilding();

/// The queued roots, in queue order (for the UI's frame).
void rebuildQueued();

} // namespace LayoutRebuilder
} // namespace engine
