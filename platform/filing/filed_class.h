#pragma once

#include "base/rx_object.h"

// What a drawing file says of a class.
struct KvDbFiledClass {
  KvString dxfName;
  // The runtime name. Empty for a DXF record type that its file did not declare.
  KvString name;
  KvString appName;
  int proxyFlags = 0;
  bool isEntity = false;

  // Whether objects of the class can be made from records. A proxy is filed under its original class.
  static bool hasRecords(const KvRxClass* rxClass);
  // A class without a DXF record name goes by its runtime name.
  static const KvString& dxfNameOf(const KvRxClass& rxClass);
  static KvDbFiledClass of(const KvRxClass& rxClass, int fileVersion);

  template <class Self, class Io>
  static void fileFields(Self& self, Io& io) {
    io.string(1, self.dxfName);
    io.string(2, self.name);
    io.string(3, self.appName);
    io.int32(90, self.proxyFlags);
    io.boolean(281, self.isEntity);
  }

  auto operator<=>(const KvDbFiledClass&) const = default;
};
