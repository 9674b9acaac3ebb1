#include "catalogue/EffectCatalogue.h"

#include "text/CodePage.h"

#include <array>

namespace {

using enum EffectCategory;

constexpr std::array<EffectEntry, 14> table{{
    {1, Classic, "Button1", "加入收藏", "classic/favo.nls", "收藏本站", "classic/favo.hlp"},
    {2, Classic, "Button2", "设为首页", "classic/index.nls", "设为首页", "classic/index.hlp"},
    {3, Classic, "Button3", "省去链接下划线", "classic/linkunderline.nls", "省去链接下划线",
     "classic/linkunderline.hlp"},
    {4, Classic, "Button4", "自动刷新", "classic/autofresh.nls", "自动刷新网页", "classic/autofresh.hlp"},
    {5, Classic, "Button5", "刷新本页", "classic/fresh.nls", "刷新本页", "classic/fresh.hlp"},
    {6, Classic, "Button6", "返回上页", "classic/up.nls", "返回上页", "classic/up.hlp"},
    {7, Classic, "Button7", "弹出窗口", "classic/subwindow.nls", "跳出窗口", "classic/subwindow.hlp"},
    {8, Classic, "Button8", "自动关闭窗口", "classic/autoclose.nls", "自动关闭窗口", "classic/autoclose.hlp"},
    {9, Classic, "Button9", "加入页面保护", "classic/protect.nls", "加入页面保护", "classic/protect.hlp"},
    {10, Classic, "Button10", "加入动态欢迎", "classic/welcome.nls", "加入动态欢迎", "classic/welcome.hlp"},
    {11, Button, "Button11", "全屏显示", "button/fullscr.nls", "全屏显示", "button/fullscr.hlp"},
    {12, Button, "Button12", "全屏窗口", "button/fullwindow.nls", "全屏窗口", "button/fullwindow.hlp"},
    {13, Button, "Button13", "特效按钮", "button/texiao.nls", "特效按钮", "button/texiao.hlp"},
    {14, Button, "Button14", "屏幕抖动", "button/shake.nls", "屏幕抖动", "button/shake.hlp"},
}};

bool sameTitle(const std::optional<QByteArray> &firstLine, const char *title)
{
    return firstLine && *firstLine == CodePage::encode(QString::fromUtf8(title), CodePage::Gbk);
}

} // namespace

std::span<const EffectEntry> EffectCatalogue::entries()
{
    return table;
}

const EffectEntry &EffectCatalogue::entry(int number)
{
    return table.at(size_t(number - 1));
}

QStringList EffectCatalogue::explanationFiles(const QString &classicFirstLine,
                                              const QString &buttonFirstLine)
{
    const auto classic = CodePage::encode(classicFirstLine, CodePage::Gbk);
    const auto button = CodePage::encode(buttonFirstLine, CodePage::Gbk);
    QStringList files;
    for (const EffectEntry &effect : table) {
        if (sameTitle(effect.category == Classic ? classic : button, effect.title))
            files << QString::fromUtf8(effect.explanationFile);
    }
    return files;
}
