/*
 * Reads settings from the profile store as numbers, clamps them to their spec's range and writes
 * changed values back, with the spec table driving each step by index. load_settings reads every
 * key first, then fills each live field; set stores one clamped value both live and in the file.
 */
#include "settings/settings.h"

#include <algorithm>
#include <string>

#include "base/numbers.h"
#include "settings/profile.h"

namespace settings {

namespace {

// The game has always read its numbers through a 20-character buffer.
constexpr size_t kValueBuffer = 20;

int read_number(const ProfileStore& profile, std::string_view section, std::string_view key,
                std::string_view default_value) {
    // The store keeps at most 19 characters of the value; a missing key reads as the fallback's
    // decimal text.
    return platform::parse_number(profile.read(section, key, default_value, kValueBuffer));
}

}  // namespace

int read_setting(const ProfileStore& profile, Setting s) {
    const SettingSpec& k = spec(s);
    return read_number(profile, k.section, k.key, std::to_string(k.fallback));
}

platform::Result<void> write_setting(ProfileStore& profile, Setting s, int value) {
    return profile.write(spec(s).section, spec(s).key, std::to_string(value));
}

int in_range(Setting s, int value) {
    const SettingSpec& k = spec(s);
    if (k.is_switch) return value != 0 ? 1 : 0;
    // For example, a level of -3 becomes 0, the low end of its range.
    return std::clamp(value, k.low, k.high);
}

namespace {

void assign(const Field& field, int value) {
    // A switch field turns on for any nonzero value; a number field takes the value unchanged.
    if (bool* const* flag = std::get_if<bool*>(&field)) {
        **flag = value != 0;
    } else {
        *std::get<int*>(field) = value;
    }
}

}  // namespace

void load_settings(const ProfileStore& profile, const SettingFields& fields) {
    const SavedSettings saved = read_settings(profile);
    for (int i = 0; i < kSettingCount; ++i) {
        const auto s = static_cast<Setting>(i);
        assign(spec(s).field(fields), in_range(s, saved[s]));
    }
}

void set(ProfileStore& profile, const SettingFields& fields, Setting s, int value) {
    // The same clamped value goes live and to the file, so the two agree.
    const int kept = in_range(s, value);
    assign(spec(s).field(fields), kept);
    // A file that cannot be saved has been warned of; the run goes on with the value.
    (void)write_setting(profile, s, kept);
}

SavedSettings read_settings(const ProfileStore& profile) {
    SavedSettings saved;
    for (int s = 0; s < kSettingCount; ++s)
        saved.values[static_cast<size_t>(s)] = read_setting(profile, static_cast<Setting>(s));
    return saved;
}

}  // namespace settings
