#pragma once
// Where a notification that has fallen due is shown on a given platform (the desktop's notification
// service, say). Every shown notification is also recorded by LocalNotifications itself.
#include "engine/platform/LocalNotification.h"

namespace engine {

class NotificationBackend {
 public:
  virtual ~NotificationBackend() = default;
  virtual void Show(const ScheduledNotification& notification) = 0;
};

}  // namespace engine
