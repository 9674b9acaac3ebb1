#pragma once

#include <QLatin1String>

// The object names of the forms and their controls, the names the forms were
// designed with: kind and running number ("Button1", "RichEdit1"), menu
// entries by their access letter ("C1") or by N ("N1"). Tests find the
// controls by them. The effect buttons' names are the catalogue's.
namespace ObjectNames {

// The main window.
inline constexpr QLatin1String mainWindow("Form1");
inline constexpr QLatin1String clientArea("ClientArea");
inline constexpr QLatin1String topLine("Bevel1");
inline constexpr QLatin1String pageControl("PageControl1");
inline constexpr QLatin1String classicPage("TabSheet1");
inline constexpr QLatin1String buttonPage("TabSheet2");
inline constexpr QLatin1String backgroundPage("TabSheet3");
inline constexpr QLatin1String classicButtonsFrame("Bevel2");
inline constexpr QLatin1String classicCodeFrame("Bevel3");
inline constexpr QLatin1String classicView("RichEdit1");
inline constexpr QLatin1String classicCodeLabel("Label1");
inline constexpr QLatin1String buttonButtonsFrame("Bevel4");
inline constexpr QLatin1String buttonCodeFrame("Bevel5");
inline constexpr QLatin1String buttonView("RichEdit2");
inline constexpr QLatin1String buttonCodeLabel("Label2");
inline constexpr QLatin1String statusBar("StatusBar1");
inline constexpr QLatin1String menuBar("MainMenu1");
inline constexpr QLatin1String fileMenu("F1");
inline constexpr QLatin1String editMenu("E1");
inline constexpr QLatin1String copyEntry("C1");
inline constexpr QLatin1String helpMenu("H1");
inline constexpr QLatin1String aboutEntry("A1");
inline constexpr QLatin1String contextMenu("PopupMenu1");
inline constexpr QLatin1String contextCopyEntry("N1");
inline constexpr QLatin1String contextExplanationEntry("N2");
inline constexpr QLatin1String logonStartQuestion("AutoStartQuestion");
inline constexpr QLatin1String errorBox("ErrorBox");

// The explanation dialog.
inline constexpr QLatin1String explanationDialog("IntroduceForm");
inline constexpr QLatin1String explanationView("richedit1");

// The About box.
inline constexpr QLatin1String aboutBox("Form3");
inline constexpr QLatin1String aboutPicture("Image1");
inline constexpr QLatin1String aboutName("Label1");
inline constexpr QLatin1String aboutVersion("Label2");
inline constexpr QLatin1String aboutAuthor("Label3");
inline constexpr QLatin1String aboutDate("Label4");
inline constexpr QLatin1String aboutCloseButton("Button1");

} // namespace ObjectNames
