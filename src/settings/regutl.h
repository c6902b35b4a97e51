#pragma once

#include <QString>

namespace orvinet {

// What the store needs of a window to keep its place on the screen between runs. The name is
// the window's name and the section that holds its geometry.
class WindowGeometry
{
public:
    virtual ~WindowGeometry() = default;
    virtual QString geometryName() const = 0;
    virtual int geometryLeft() const = 0;
    virtual int geometryTop() const = 0;
    virtual int geometryWidth() const = 0;
    virtual int geometryHeight() const = 0;
    virtual void setGeometryLeft(int value) = 0;
    virtual void setGeometryTop(int value) = 0;
    virtual void setGeometryWidth(int value) = 0;
    virtual void setGeometryHeight(int value) = 0;
};

// Paths are given from the root of the user's hive with a leading backslash: SettingsKey is the
// store file, SettingsKey + "\\" + a window's name one of its sections. Creates nothing.
bool RegKeyExists(const QString& path);
// Creates the store file, empty, with its folders. A failure is not reported: the program then
// runs on the defaults and saves nothing. A section appears with the first value written into it.
void RegMakeKey(const QString& path);

// Reads Left, Top, Width and Height from the window's section, each defaulting to the window's
// current value and applied as soon as it is read.
void LoadFormGeometry(WindowGeometry& window, const QString& keyPath);
// Writes Left, Top, Width and Height into the window's section, all four or none; raises Error
// when it cannot.
void SaveFormGeometry(WindowGeometry& window, const QString& keyPath);

} // namespace orvinet
