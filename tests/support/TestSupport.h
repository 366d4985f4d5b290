#pragma once

// Helpers shared by the tests: a user interface that answers from a script and records
// what it was asked, a progress that records its calls, and a temporary directory.

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Interaction.h"

namespace gelmira::testing {

// Whether the tests run under AddressSanitizer, whose shadow memory needs far more address
// space than a test's memory limit leaves.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool AddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool AddressSanitizer = true;
#else
inline constexpr bool AddressSanitizer = false;
#endif
#else
inline constexpr bool AddressSanitizer = false;
#endif

struct AskedMessage {
    Message Title;
    Message Text;
    Buttons ButtonSet = Buttons::Ok;
    Icon IconKind = Icon::None;
};

class ScriptedUserInterface final : public UserInterface {
public:
    // Answers are taken in order; when the script is empty the first button is chosen
    // (Ok, or Yes for Yes/No questions).
    std::deque<Answer> Script;
    std::vector<AskedMessage> Asked;

    Answer Ask(const Message& title, const Message& text, Buttons buttons, Icon icon) override;

    // The message keys of every text asked so far, in order.
    std::vector<std::string> AskedKeys() const;
};

class RecordingProgress final : public Progress {
public:
    std::vector<Message> Statuses;
    std::vector<int> Gauges;
    int Hides = 0;
    bool GaugeVisible = false;

    void SetStatus(const Message& text) override { Statuses.push_back(text); }
    void SetGauge(int percent) override {
        Gauges.push_back(percent);
        GaugeVisible = true;
    }
    void HideGauge() override {
        ++Hides;
        GaugeVisible = false;
    }
};

// A fresh directory removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace gelmira::testing
