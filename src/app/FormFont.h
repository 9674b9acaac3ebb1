#pragma once

class QWidget;

// The face and size the forms were drawn with, which their fixed layout
// keeps its sizes by.
namespace FormFont {

void apply(QWidget *form);

} // namespace FormFont
