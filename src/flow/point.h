#pragma once

namespace vp {

// Every control point of the program. An activity runs at a point and names the next.
enum class Point {
    restart,
    reloadList,
    loadList,
    enterMainScreen,
    redrawMainScreen,
    showList,
    returnToMainScreen,
    dialSelected,
    dialNumberNow,
    redialNow,
    callProgress,
    talkScreen,
    abandonCall,
    endOfCall,
    manualDialing,
    viewLog,
    incomingCall,
    ringingWindow,
    // options-menu activities
    optionsMenu,
    addEntry,
    editEntry,
    removeEntries,
    sortList,
    loadListFile,
    makeListFile,
    configurationDialog,
    macroEditor,
    // problem screens, which end the program
    directoryProblem,
    memoryProblem,
    diskFullProblem,
    notAllowedProblem,
    modemProblem,
    exitProgram,
    end,  // the loop stops
};

}  // namespace vp
