/*
 * Settles the platform once, at construction; each later request is checked against that stored
 * flag.
 */
#include "app/haptics.h"

#include <QSysInfo>

namespace cindermoth::app {

Haptics::Haptics() : mobile_(_is_mobile(QSysInfo::productType())) {}

bool Haptics::_is_mobile(const QString& product_type) {
    return product_type == QLatin1String("android") || product_type == QLatin1String("ios");
}

void Haptics::vibrate(int duration_ms) {
    // Zero or negative durations are dropped too, leaving no entry in requests_.
    if (!mobile_ || duration_ms <= 0) return;
    requests_.push_back(duration_ms);
    device_vibrate(duration_ms);
}

}  // namespace cindermoth::app
