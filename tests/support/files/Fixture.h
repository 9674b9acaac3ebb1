#pragma once

#include <QByteArray>
#include <QString>

// Files a test makes in the current directory. Each helper of the fixtures
// gives what went wrong, for the test to report: write as
// QVERIFY(Fixture::writeFile(path, bytes)).
namespace Fixture {

[[nodiscard]] bool writeFile(const QString &path, const QByteArray &bytes);

} // namespace Fixture
