#pragma once
// A symbolic link to the phone's device: the --link path, or the announcement in the port
// folder ("virtual phone", "virtual phone 2", ...). Remove() deletes the link only while it
// still points at this phone's device, so a link that someone else has since replaced stays.

#include <string>

#include "platform/port_announcement.h"

namespace phone {

class DeviceLink {
 public:
  DeviceLink() = default;
  ~DeviceLink();  // Remove()
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

  // Makes `path` a link to `device`. An existing symbolic link at `path` is replaced; any
  // other file there is an error.
  bool Make(const std::string& device, const std::string& path, std::string* error);

  // Makes the announcement: the first free name of "virtual phone", "virtual phone 2", ... in
  // the port folder (created when missing), held by its lock (port_announcement.h) until
  // Remove(). A name whose lock no live process holds is a leftover of a phone that was killed
  // and is reused.
  bool Announce(const std::string& device, std::string* error);

  void Remove();
  const std::string& Path() const { return path_; }

 private:
  std::string device_;
  std::string path_;
  platform::AnnouncementLock lock_;  // held while this is an announcement
};

}  // namespace phone
