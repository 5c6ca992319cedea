#pragma once

namespace engine::detail {

// ALSA's library writes its own lines to stderr when it cannot find a sound card (eight of them
// for a machine with none), before SDL reports the failure that the audio device turns into one
// line of ours. This hands ALSA a handler that keeps them to itself. SDL loads ALSA at run time,
// and so does this, sharing the one library; where ALSA is not installed nothing happens.
void QuietAlsaMessages();

}  // namespace engine::detail
