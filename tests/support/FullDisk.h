#pragma once

#include <string>

namespace tw::test {

// Gives the test process mount points of its own, so that a test may mount a file system that no
// other process sees and that goes with the process. Call first in main, before any thread
// starts. False where the process may not (it is not root): full disks cannot be made then.
bool OwnMountPoints();

// A full disk at `folder`: a file system of one page, mounted there (hiding what the folder
// held), holding one file `name` with `content`, and room for nothing more. Unmounted with the
// object.
class FullDisk {
public:
    FullDisk(const std::string &folder, const std::string &name, const std::string &content);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    // False when the disk could not be made; Why() says why.
    bool Made() const { return why_.empty(); }
    const std::string &Why() const { return why_; }

private:
    std::string folder_;
    std::string why_;
    bool mounted_ = false;
};

} // namespace tw::test
