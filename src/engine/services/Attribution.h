#pragma once
// The install-attribution service: started once at launch by the publisher layer. Desktop:
// DesktopAttribution (logs one line, sends nothing); tests: AttributionDouble.

namespace sky {

class Attribution {
 public:
  virtual ~Attribution() = default;
  // Starts tracking; later calls do nothing.
  virtual void Start() = 0;
  virtual bool Started() const = 0;
};

class DesktopAttribution final : public Attribution {
 public:
  void Start() override;
  bool Started() const override { return started_; }

 private:
  bool started_ = false;
};

}  // namespace sky
