// The soak's temporary folders, and the leftovers of a soak that was killed on the way: a soak ended by a signal it
// cannot catch (SIGKILL, a lost session) never reaches the code that removes its folders, and a long one leaves a
// game folder per part. Each folder's name carries the mark of the soak and its process's id, and the process holds a
// lock on the folder while it runs, so that the next soak removes those whose process is gone and nothing else. The
// folder its test program works in (qxtestXXXXXX, which the program removes as it ends) carries no id: the soak notes
// it in its places folder, and it goes with them.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

// The stem for make_temp_dir of one of this process's soak folders: qxrun-soak<pid>- for the places, qxgame-soak<pid>-
// for a game folder.
std::string soak_folder_stem(const char* kind);

// Holds the folder's lock for as long as it lives: a folder whose lock is held has a live owner, whatever its name
// says (a process of another process-id namespace that shares the temporary folder).
class SoakFolderLock {
public:
    explicit SoakFolderLock(const std::string& folder);
    ~SoakFolderLock();
    SoakFolderLock(const SoakFolderLock&) = delete;
    SoakFolderLock& operator=(const SoakFolderLock&) = delete;

private:
    int fd_ = -1;
};

// Notes in the places folder the folder the test program works in, when it is one of the temporary folder's.
void note_test_folder(const std::string& places, const std::filesystem::path& folder);

// Removes from the temporary folder every soak folder of this user (qxrun-soak<pid>-XXXXXX, qxgame-soak<pid>-XXXXXX)
// whose process is gone and whose lock nobody holds, and the test program's folder (qxtestXXXXXX) that such a places
// folder notes, while it is the very folder noted; the names removed. A link, a file or a folder of any other name
// is left alone.
std::vector<std::string> remove_soak_leftovers(const std::filesystem::path& temp);
