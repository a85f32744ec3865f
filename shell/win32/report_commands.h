// The clipboard report commands: 40069 full paths, 40072 tree, 40070 current level.
#pragma once

void OnCopyFullPath();   // 40069
void OnCopyTree();       // 40072
void OnCopyCurrent();    // 40070
