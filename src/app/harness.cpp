/*
 * Wraps a Platform to record and replay a run. Each pass, begin_pass hands the inner platform the
 * replay's messages and clock settings due by that pass. peek_message logs every message the game
 * reads. ticks logs a clock reading only when it differs from a model that steps tick_ms per pass
 * from the last logged or set value. flip can also dump the back buffer to numbered BMP files.
 */
#include "app/harness.h"

#include <cstdio>

#include "gfx/bmp.h"
#include "platform/log.h"

namespace app {

using namespace platform;

Harness::Harness(Platform& inner, HarnessOptions options)
    : inner_(inner), options_(std::move(options)) {
    if (!options_.record_file.empty()) {
        record_.open(options_.record_file, std::ios::binary | std::ios::trunc);
        record_ << "vasul-replay 1\nseed " << options_.seed << "\n";
        record_.flush();
    }
    // Zero would make pass_ % dump_every divide by zero in flip.
    if (options_.dump_every == 0) options_.dump_every = 1;
    // The game reads the clock once before its first pass, when its play clocks start. A
    // recording notes that reading first, at pass 0, and a replay's clock gives it back.
    if (options_.replay) {
        const auto& events = options_.replay->events;
        if (!events.empty() && events.front().pass == 0 && events.front().is_tick) {
            set_ticks(events.front().tick);
            next_event_ = 1;
        }
    }
}

void Harness::begin_pass(uint64_t pass) {
    pass_ = pass;
    begun_ = true;
    inner_.begin_pass(pass);
    if (!options_.replay) return;
    const auto& events = options_.replay->events;
    // Every event at or before this pass is applied, in file order, so a clock set here is what
    // the game reads during the pass.
    while (next_event_ < events.size() && events[next_event_].pass <= pass) {
        const ReplayEvent& e = events[next_event_++];
        if (e.is_tick) {
            set_ticks(e.tick);
        } else {
            inner_.post_message(e.message);
        }
    }
}

bool Harness::peek_message(Message& out) {
    if (!inner_.peek_message(out)) return false;
    if (record_) {
        if (auto line = format_message(out)) {
            record_ << '@' << pass_ << ' ' << *line << '\n';
            record_.flush();
        }
    }
    return true;
}

FlipResult Harness::flip() {
    if (!options_.dump_dir.empty() && pass_ % options_.dump_every == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06llu.bmp",
                      static_cast<unsigned long long>(pass_));
        const auto bytes = gfx::encode_bmp24(inner_.back_buffer());
        std::ofstream out(options_.dump_dir / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) warn("cannot write frame dump " + (options_.dump_dir / name).string());
    }
    return inner_.flip();
}

uint32_t Harness::predicted_ticks() const {
    // With base 1000 set at pass 10 and tick_ms 16, the model expects 1048 at pass 13.
    return model_base_ + static_cast<uint32_t>((pass_ - model_pass_) * options_.tick_ms);
}

uint32_t Harness::ticks() {
    const uint32_t now = inner_.ticks();
    // A reading taken before any begin_pass is always logged.
    if (record_ && (now != predicted_ticks() || !begun_)) {
        // A replay's clock follows tick lines and then steps; note every reading it would miss.
        record_ << '@' << pass_ << " tick " << now << '\n';
        record_.flush();
        model_base_ = now;
        model_pass_ = pass_;
    }
    return now;
}

void Harness::set_ticks(uint32_t ms) {
    inner_.set_ticks(ms);
    // A replayed clock moves the model too, so later readings that keep stepping by tick_ms match
    // predicted_ticks.
    model_base_ = ms;
    model_pass_ = pass_;
}

}  // namespace app
