#pragma once
// Vibration. Desktops have none, so there a request is dropped; on a phone or
// tablet it is handed to the device. The core has already checked the
// haptics setting before it asked.

#include <QString>
#include <vector>

namespace cindermoth::app {

class Haptics {
  public:
    // Detects the platform from the running system.
    Haptics();
    // A fixed platform, for the tests.
    explicit Haptics(bool mobile) : mobile_(mobile) {}
    virtual ~Haptics() = default;

    // Android and iOS count as mobile; every desktop does not.
    static bool _is_mobile(const QString& product_type);
    bool is_mobile() const { return mobile_; }

    // Vibrates for the duration on a mobile platform; nothing elsewhere.
    void vibrate(int duration_ms);
    // The vibrations handed to the device so far.
    const std::vector<int>& requests() const { return requests_; }

  protected:
    // The device call; Qt Widgets has none, so the default only records it.
    virtual void device_vibrate(int duration_ms) { (void)duration_ms; }

  private:
    bool mobile_ = false;
    std::vector<int> requests_;
};

}  // namespace cindermoth::app
