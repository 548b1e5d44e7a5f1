// The game's skin record as a .NET assembly named Skytether declares it, so that the standard
// BinaryFormatter resolves the type names the game writes without any binder.
using System;
using System.Reflection;

[assembly: AssemblyVersion("1.0.0.0")]

namespace Skytether {

public class FileManager {
  [Serializable]
  public class GunData {
    public int index;
    public string imagePath;
    public bool unlocked;
  }
}

}
