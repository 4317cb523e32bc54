// The early looks at the pictures: what waits for one goes to the pool, and what comes back is kept
// in the model (the verdict) and the thumbnail cache, then shown.
#include "CMainDlg.h"

#include "ConvertTexts.h"

// Rebuilds the full set of waiting pictures from the model on each call, in list order, so a
// caller need not say which rows are new. With none waiting, the pool is still handed an empty
// set.
void CMainDlg::QueueLooks()
{
    std::vector<LookRequest> waiting;
    for (int row = 0; row < m_pictures.Count(); ++row) {
        const PictureInfo& info = m_pictures.Info(row);
        if (info.check == PictureCheck::Waiting)
            waiting.push_back({m_pictures.Row(row).id, info.path});
    }
    m_looks.SetWaiting(std::move(waiting));
}

// Results are matched by id, not by row number, since rows may have moved or gone while the pool
// worked. One whose id the model no longer knows is dropped: no thumbnail is kept and no redraw
// asked for.
LRESULT CMainDlg::OnPicturesLooked(WPARAM, LPARAM)
{
    bool refusedCame = false;
    std::vector<PictureId> came;
    for (LookResult& result : m_looks.TakeResults()) {
        PictureInfo* info = m_pictures.FindInfo(result.id);
        if (!info)
            continue;
        const PictureLook& look = result.look;
        // Whether the look was checked is tested first, so an unchecked one never counts as
        // Refused, whatever its problem field holds.
        info->check = !look.checked ? PictureCheck::Unchecked
                      : look.problem == ConvertProblem::None ? PictureCheck::Fine
                                                              : PictureCheck::Refused;
        info->reason = ProblemInBrief(look.problem, look.kind);
        info->detail = look.problem == ConvertProblem::None
                           ? std::string()
                           : ProblemText(look.problem, info->path, PictureSource::List, look.kind);
        info->kind = look.kind == PictureKind::Unknown ? std::string() : KindName(look.kind);
        info->pages = look.pages;
        info->orientation = look.orientation;
        refusedCame = refusedCame || info->check == PictureCheck::Refused;
        came.push_back(result.id);
        // The move comes last, since look refers to this same result.
        if (!look.thumbnail.Empty()) {
            info->hasThumbnail = true;
            m_thumbnails.Put(result.id, std::move(result.look.thumbnail));
        }
    }
    m_list.RedrawPictures(came);
    if (refusedCame)
        ShowStatus();
    return 0;
}
