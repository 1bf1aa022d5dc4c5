// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
//
// Why the program leaves nothing in the registry. Qt's file dialog keeps its
// history (the folders visited, the last view) in the user's settings
// through QSettings when it closes, and on Windows the user's settings are
// the registry, which cannot be sent elsewhere: Qt asks for it by name. So on
// Windows the program asks for the system's own dialog here, which runs
// without leaving anything of the program's behind and without adding the
// file to the recent documents (FOS_DONTADDTORECENT). Only where the
// system's dialog cannot be made at all (its COM class missing) does the open
// dialog fall back to Qt's (editor/opendialog.cpp): a dialog history in the
// registry is the lesser harm than no way to open a file. Every other
// QSettings of the process is sent to the NUL device (keepNoToolkitSettings
// in process_win.cpp), where nothing can be made. The folders Windows itself
// remembers for every program's open dialog are the system's list, not the
// program's.
#include "system/systemdialog.h"

#include <QDir>

#include <qt_windows.h>
#include <shobjidl.h>

#include <string>

namespace kelmora::system
{

namespace
{

// Releases a COM interface when it goes out of scope.
template <typename T> struct Com {
    T* p = nullptr;
    Com() = default;
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com()
    {
        if (p) {
            p->Release();
        }
    }
};

std::wstring wide(const QString& text)
{
    return text.toStdWString();
}

} // namespace

SystemFileChoice chooseFileWithSystemDialog(const QString& title, const QString& description,
                                            const QString& pattern, const QString& folder,
                                            quintptr owner, const QList<DialogPlace>& places)
{
    // Qt has COM running on its window thread already; this only adds a
    // reference to it (or finds it in another mode, which serves as well).
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    struct ComEnd {
        HRESULT com;
        ~ComEnd()
        {
            if (SUCCEEDED(com)) {
                ::CoUninitialize();
            }
        }
    } end{com};

    Com<IFileOpenDialog> dialog;
    if (FAILED(::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IFileOpenDialog, reinterpret_cast<void**>(&dialog.p)))) {
        return {};
    }
    FILEOPENDIALOGOPTIONS options = 0;
    dialog.p->GetOptions(&options);
    dialog.p->SetOptions(options | FOS_FORCEFILESYSTEM | FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST |
                         FOS_DONTADDTORECENT);
    const std::wstring caption = wide(title);
    dialog.p->SetTitle(caption.c_str());
    const std::wstring name = wide(description);
    const std::wstring patterns = wide(pattern);
    const COMDLG_FILTERSPEC filter{name.c_str(), patterns.c_str()};
    dialog.p->SetFileTypes(1, &filter);
    // Every dialog opens where it is told, not where the system last left one.
    Com<IShellItem> start;
    const std::wstring startPath = wide(QDir::toNativeSeparators(folder));
    if (SUCCEEDED(::SHCreateItemFromParsingName(startPath.c_str(), nullptr, IID_IShellItem,
                                                reinterpret_cast<void**>(&start.p)))) {
        dialog.p->SetFolder(start.p);
    }

    // The game folders at the top of the places, in their order: each one
    // added goes above those added before. (The dialog shows a folder by its
    // own name; the labels are for the lists of the dialogs that have them.)
    for (auto place = places.crbegin(); place != places.crend(); ++place) {
        Com<IShellItem> item;
        const std::wstring path = wide(QDir::toNativeSeparators(place->path));
        if (SUCCEEDED(::SHCreateItemFromParsingName(path.c_str(), nullptr, IID_IShellItem,
                                                    reinterpret_cast<void**>(&item.p)))) {
            dialog.p->AddPlace(item.p, FDAP_TOP);
        }
    }

    SystemFileChoice choice{true, std::nullopt};
    if (FAILED(dialog.p->Show(reinterpret_cast<HWND>(owner)))) {
        return choice; // cancelled
    }
    Com<IShellItem> result;
    PWSTR path = nullptr;
    if (SUCCEEDED(dialog.p->GetResult(&result.p)) &&
        SUCCEEDED(result.p->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
        choice.file = QDir::fromNativeSeparators(QString::fromWCharArray(path));
        ::CoTaskMemFree(path);
    }
    return choice;
}

} // namespace kelmora::system
