#pragma once

#include <QString>

#include <functional>

// Short messages to the user. Every part of the program shows them through showAlert; the alert
// window registers itself as the sink when it is created.
enum TAlertTypes { talBasic, talWarning, talHelp, talInformation };

using TAlertSink = std::function<void(const QString &mess, TAlertTypes tipo)>;

// Replaces the sink; an empty one drops alerts (they are still logged as pending lines).
void setAlertSink(TAlertSink sink);
// Shows mess at level tipo through the sink. Call from the UI thread.
void showAlert(const QString &mess, TAlertTypes tipo);

// Between these two calls alerts raised while there is no sink wait instead of being dropped;
// the second hands them to the sink then in place. The start-up reads documents before the alert
// window exists, and what it finds wrong must still reach the user.
void startCollectingAlerts();
void stopCollectingAlerts();
