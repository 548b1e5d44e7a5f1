// Reads and writes skin files with the standard BinaryFormatter, for the game's tests:
//   GunsCheck read FILE    prints each record of the List<GunData> in FILE as index|imagePath|unlocked
//                          (imagePath <null> for a null string) and exits 0; 1 when FILE is no such list
//   GunsCheck write FILE   writes a List<GunData> of four skins the test knows, capacity 8
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using Skytether;

static class GunsCheck {
  static int Main(string[] args) {
    if (args.Length != 2) {
      Console.Error.WriteLine("usage: GunsCheck read|write FILE");
      return 2;
    }
    var formatter = new BinaryFormatter();
    if (args[0] == "read") {
      object root;
      using (var stream = File.OpenRead(args[1])) root = formatter.Deserialize(stream);
      var list = root as List<FileManager.GunData>;
      if (list == null) {
        Console.Error.WriteLine("root is " + (root == null ? "null" : root.GetType().FullName));
        return 1;
      }
      Console.WriteLine("capacity " + list.Capacity);
      foreach (var gun in list) {
        Console.WriteLine(gun.index + "|" + (gun.imagePath ?? "<null>") + "|" +
                          (gun.unlocked ? "true" : "false"));
      }
      return 0;
    }
    if (args[0] == "write") {
      var list = new List<FileManager.GunData>(8);
      string[] paths = {"GunSkin0", null, "Gun skin \u00e9\u4e2d", "GunSkin0"};
      for (int i = 0; i < paths.Length; ++i) {
        list.Add(new FileManager.GunData { index = i, imagePath = paths[i], unlocked = i % 2 == 0 });
      }
      using (var stream = File.Create(args[1])) formatter.Serialize(stream, list);
      return 0;
    }
    Console.Error.WriteLine("unknown command " + args[0]);
    return 2;
  }
}
