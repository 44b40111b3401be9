// The system as an installer left it on this machine: the folder the product
// key's "SysPath" names, with its files. The run points the installation's
// service servers ("sv", "pt", "sv-bak", "pt-bak" of "Velsor.ini") at a
// server of its own; every file it keeps is put back as it was (or removed
// when it was not there) when the object goes.
#pragma once

#include <string>
#include <vector>

class InstalledSystem {
public:
    InstalledSystem();
    ~InstalledSystem();
    InstalledSystem(const InstalledSystem&) = delete;
    InstalledSystem& operator=(const InstalledSystem&) = delete;

    // The product key names a folder that holds VelsorBar.dll.
    bool Found() const;
    // The folder, ending in a backslash.
    const std::string& Folder() const { return m_folder; }
    std::string File(const std::string& relative) const { return m_folder + relative; }
    // A value of the product key ("" when missing).
    static std::string ProductValue(const char* name);
    // The lines of a file of the installation.
    std::vector<std::string> Lines(const std::string& relative) const;

    // A file of the installation the run changes, put back at the end.
    void Keep(const std::string& relative);
    // "Velsor.ini" kept, with every server setting on host and port.
    bool PointServersAt(const std::string& host, int port);

private:
    struct KeptFile {
        std::string relative;
        bool existed;
        std::string content;
    };

    std::string m_folder;
    std::vector<KeptFile> m_kept;
};
