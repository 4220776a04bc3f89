// Where the screen is shown. The console calls show() before every key it reads, so the
// operator always sees the Screen model as it stands.
#pragma once

namespace league {

class Screen;

class Display {
 public:
  virtual ~Display() = default;
  virtual void show(const Screen& screen) = 0;
};

// For tests and for runs without a terminal: the Screen model is all there is.
class NoDisplay : public Display {
 public:
  void show(const Screen&) override {}
};

}  // namespace league
