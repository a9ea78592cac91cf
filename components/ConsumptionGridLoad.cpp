// Placeholder definitions of the loading; the loading from the point-of-sale database replaces this file.
#include "components/ConsumptionGrid.h"

void TQVConsumptionGrid::RefreshList(int, int, bool) {}

void TQVConsumptionGrid::AddCommentsToRow(int, const QString&) {}

void TQVConsumptionGrid::UpdateSelectedComments(QObject*, int, int, bool&) {}

void TQVConsumptionGrid::SetupConnection() {}

QString TQVConsumptionGrid::FormatMoney(platform::TFloatFormat, int, platform::Currency Value) {
    return Value.toString();
}
