#pragma once

// Tells a display that cannot be opened in one line and exit status 1,
// where the toolkit would abort with advice to reinstall. Between watch()
// and opened() the toolkit's messages are held back; once the application
// object stands, they are given as they came.
namespace DisplayOpening {

void watch();
void opened();

} // namespace DisplayOpening
